// The page's server (web/serve.mjs) on a small page folder of its own: it sends a page file in
// the encoding the browser takes, with the headers and length of what it sends; it serves
// nothing but the page's files; a malformed address gets 400 and the server goes on; a taken
// port is one line, from the module and from the command line.
//
// Usage: node --test serve_test.mjs

import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";
import { serve } from "../../web/serve.mjs";

const servePath = fileURLToPath(new URL("../../web/serve.mjs", import.meta.url));
const script = "console.log('the game');\n".repeat(40);
let folder;
let server;
let port;

// The page folder: a page, a script with both compressed copies, a data file with only the
// gzip one, and what a build folder holds beside a page but must not serve.
before(async () => {
  folder = fs.mkdtempSync(path.join(os.tmpdir(), "nestguard-serve-"));
  fs.writeFileSync(path.join(folder, "index.html"), "<!doctype html><title>t</title>");
  fs.writeFileSync(path.join(folder, "index.js"), script);
  fs.writeFileSync(path.join(folder, "index.js.br"), zlib.brotliCompressSync(script));
  fs.writeFileSync(path.join(folder, "index.js.gz"), zlib.gzipSync(script));
  fs.writeFileSync(path.join(folder, "index.data"), Buffer.alloc(300, 7));
  fs.writeFileSync(path.join(folder, "index.data.gz"), zlib.gzipSync(Buffer.alloc(300, 7)));
  fs.writeFileSync(path.join(folder, "CMakeCache.txt"), "CMAKE_HOME_DIRECTORY=/secret\n");
  fs.writeFileSync(path.join(folder, ".ninja_log"), "secret\n");
  fs.mkdirSync(path.join(folder, "CMakeFiles"));
  fs.writeFileSync(path.join(folder, "CMakeFiles", "index.js"), "secret\n");
  server = await serve(folder);
  port = server.address().port;
});

after(() => {
  server.close();
  fs.rmSync(folder, { recursive: true, force: true });
});

// One request on its own connection, as raw as the caller writes its path: status, headers
// and the body's bytes as they came over the wire.
function get(pathname, headers = {}, method = "GET") {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: "127.0.0.1", port, path: pathname, method, headers,
                                   agent: false }, (response) => {
      const parts = [];
      response.on("data", (part) => parts.push(part));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(parts) }));
    });
    request.on("error", reject);
    request.end();
  });
}

function decode(encoding, body) {
  if (encoding === "br") return zlib.brotliDecompressSync(body);
  if (encoding === "gzip") return zlib.gunzipSync(body);
  return body;
}

test("a page file comes in the best encoding the browser takes, with its own length", async () => {
  const cases = [
    { file: "/index.js", accept: "gzip, deflate, br", encoding: "br" },
    { file: "/index.js", accept: "gzip", encoding: "gzip" },
    { file: "/index.js", accept: "br;q=0, gzip;q=0.8", encoding: "gzip" },
    { file: "/index.js", accept: "", encoding: undefined },
    { file: "/index.js", accept: "identity", encoding: undefined },
    { file: "/index.data", accept: "br, gzip", encoding: "gzip" },
    { file: "/", accept: "br", encoding: undefined },
  ];
  for (const { file, accept, encoding } of cases) {
    const response = await get(file, { "Accept-Encoding": accept });
    const what = `${file} with Accept-Encoding "${accept}"`;
    assert.equal(response.status, 200, what);
    assert.equal(response.headers["content-encoding"], encoding, what);
    assert.equal(response.headers.vary, "Accept-Encoding", what);
    assert.equal(Number(response.headers["content-length"]), response.body.length, what);
    const plain = file === "/" ? "index.html" : file.slice(1);
    assert.deepEqual(decode(encoding, response.body), fs.readFileSync(path.join(folder, plain)),
                     what);
  }
  const types = { "/index.js": "text/javascript; charset=utf-8",
                  "/index.data": "application/octet-stream", "/": "text/html; charset=utf-8" };
  for (const [file, type] of Object.entries(types)) {
    assert.equal((await get(file)).headers["content-type"], type, file);
  }
});

test("an unchanged file is a 304 and HEAD sends the headers alone", async () => {
  const first = await get("/index.js", { "Accept-Encoding": "br" });
  const again = await get("/index.js", { "Accept-Encoding": "br", "If-None-Match": first.headers.etag });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);
  // Each encoding is its own file with its own tag.
  const other = await get("/index.js", { "Accept-Encoding": "gzip", "If-None-Match": first.headers.etag });
  assert.equal(other.status, 200);
  const head = await get("/index.js", { "Accept-Encoding": "br" }, "HEAD");
  assert.equal(head.status, 200);
  assert.equal(head.headers["content-length"], first.headers["content-length"]);
  assert.equal(head.body.length, 0);
  assert.equal((await get("/index.js", {}, "POST")).status, 405);
});

test("only the page's own files are served", async () => {
  // (An address's own dot segments, /../index.js, are resolved away before it is read: they
  // come to the page's index.js; escaped ones stay in the name.)
  const refused = ["/CMakeCache.txt", "/.ninja_log", "/CMakeFiles/index.js", "/index.js.br",
                   "/index.data.gz", "/..%2Findex.js", "/..%2F..%2Fetc%2Fpasswd",
                   "/CMakeFiles%2Findex.js", "/missing.js", "/CMakeFiles"];
  for (const file of refused) {
    assert.equal((await get(file)).status, 404, file);
  }
});

test("a malformed address gets 400 and the server goes on", async () => {
  for (const file of ["/%E0%A4%A", "/%", "/index.js%ZZ"]) {
    assert.equal((await get(file)).status, 400, file);
  }
  // A request line node cannot parse at all.
  const raw = await new Promise((resolve) => {
    const socket = net.connect(port, "127.0.0.1", () => socket.write("GET /a b c\r\n\r\n"));
    let text = "";
    socket.on("data", (part) => { text += part; });
    socket.on("close", () => resolve(text));
  });
  assert.match(raw, /^HTTP\/1\.1 400/);
  assert.equal((await get("/index.js")).status, 200);
});

test("a taken port is said in one line", async () => {
  await assert.rejects(serve(folder, port), (error) => {
    assert.equal(error.message, `port ${port} is taken: stop what uses it or give another port`);
    return true;
  });
  const run = spawnSync(process.execPath, [servePath, folder, String(port)], { encoding: "utf8" });
  assert.equal(run.status, 1);
  assert.equal(run.stdout, "");
  assert.equal(run.stderr, `serve: port ${port} is taken: stop what uses it or give another port\n`);
  const empty = fs.mkdtempSync(path.join(os.tmpdir(), "nestguard-serve-empty-"));
  const none = spawnSync(process.execPath, [servePath, empty, "0"], { encoding: "utf8" });
  fs.rmSync(empty, { recursive: true });
  assert.equal(none.status, 1);
  assert.match(none.stderr, /^serve: no page in .* \(build it: scripts\/build web\)\n$/);
});
