// SDL's audio hands its AudioContext here as it opens it. Browsers hold a page's sound back
// until the player has touched the page: the context is resumed on the first touch, click or
// key that reaches the page.
function autoResumeAudioContext(context) {
  if (!context || context.state !== "suspended") return;
  var events = ["touchend", "mouseup", "keydown"];
  var resume = function () {
    context.resume().then(function () {
      events.forEach(function (name) { document.removeEventListener(name, resume, true); });
    });
  };
  events.forEach(function (name) { document.addEventListener(name, resume, true); });
}

// SDL's audio calls its C callback through this helper, which this emscripten only brings
// when asked for by a name the build cannot spell on a command line.
function dynCall(signature, pointer, args) {
  return getWasmTableEntry(pointer).apply(null, args || []);
}
