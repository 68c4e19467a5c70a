// The page's service worker: keeps one build's files in a cache named after the build, so that
// after one load the game starts with no network. The page keeps the game files it downloads
// in the same cache itself (a worker that fetched them again would download the game twice)
// and registers this worker once it has them: installing, the worker fetches only what the
// cache lacks. A new build brings a new worker with a new cache; it takes over once no tab of
// the old build is open, and then drops every older cache.
"use strict";

const build = "@BUILD_ID@";
const cacheName = `nestguard-${build}`;
const gameFiles = Object.keys(@GAME_FILES@);
const shellFiles = @SHELL_FILES@;
const iconFiles = @ICON_FILES@;
const keptFiles = new Set([...shellFiles, ...gameFiles, ...iconFiles]);

async function fetchMissing() {
  const cache = await caches.open(cacheName);
  for (const name of [...shellFiles, ...gameFiles]) {
    if (!(await cache.match(name))) await cache.add(name);
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(fetchMissing());
});

// A page that has everything it needs in memory lets a newly installed build take over.
self.addEventListener("message", (event) => {
  if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("nestguard-") && name !== cacheName) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The page's file for a request, or null for anything else (another site, another folder).
function keptName(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (request.method !== "GET" || url.origin !== scope.origin ||
      !url.pathname.startsWith(scope.pathname)) {
    return null;
  }
  const name = url.pathname.slice(scope.pathname.length);
  // The page itself, whatever options its address carries.
  if (request.mode === "navigate") return name === "" || name === "index.html" ? "index.html" : null;
  return keptFiles.has(name) ? name : null;
}

async function answer(request, name) {
  const cache = await caches.open(cacheName);
  const kept = await cache.match(name);
  if (kept) return kept;
  const response = await fetch(request);
  if (response.ok) await cache.put(name, response.clone());
  return response;
}

self.addEventListener("fetch", (event) => {
  const name = keptName(event.request);
  if (name) event.respondWith(answer(event.request, name));
});
