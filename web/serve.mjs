// Serves the browser build's page (the folder the build writes it to, build/web/page) on a
// local port. Only the page's own files are served, each from the precompressed copy the build
// wrote beside it (.br, else .gz) when the browser takes that encoding. As a program:
// node serve.mjs FOLDER [PORT] prints the address and serves until stopped; the page test and
// the measurements import `serve`.

import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import { fileURLToPath } from "node:url";

const contentTypes = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// The encodings the build writes, best first, with the suffix of their files.
const encodings = [{ name: "br", suffix: ".br" }, { name: "gzip", suffix: ".gz" }];

// A page file's name: one plain name in the folder with a type of the page's (no folders, no
// dot files, no compressed copies asked for by name).
function pageFileName(pathname) {
  const name = pathname === "/" ? "index.html" : pathname.slice(1);
  if (!/^[A-Za-z0-9][A-Za-z0-9_.-]*$/.test(name)) return null;
  return Object.hasOwn(contentTypes, path.extname(name)) ? name : null;
}

// The encodings an Accept-Encoding header allows (a q of 0 refuses one).
function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of (header ?? "").split(",")) {
    const [name, ...parameters] = part.trim().toLowerCase().split(";");
    const refused = parameters.some((p) => /^\s*q\s*=\s*0(\.0*)?\s*$/.test(p));
    if (name && !refused) accepted.add(name);
  }
  return accepted;
}

function fileSize(file) {
  try {
    const stat = fs.statSync(file);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

// The file to send for `name` and its encoding: the best precompressed copy the request takes.
function chooseVariant(root, name, acceptEncoding) {
  const plain = path.join(root, name);
  const stat = fileSize(plain);
  if (!stat) return null;
  const accepted = acceptedEncodings(acceptEncoding);
  for (const encoding of encodings) {
    const compressed = fileSize(plain + encoding.suffix);
    if (accepted.has(encoding.name) && compressed) {
      return { file: plain + encoding.suffix, stat: compressed, encoding: encoding.name };
    }
  }
  return { file: plain, stat, encoding: null };
}

function sendText(response, status, text) {
  response.writeHead(status, { "Content-Type": "text/plain",
                               "Content-Length": Buffer.byteLength(text) }).end(text);
}

function answer(request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD", "Content-Length": 0 }).end();
    return;
  }
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
  } catch {
    sendText(response, 400, "Malformed path\n");
    return;
  }
  const name = pageFileName(pathname);
  const variant = name && chooseVariant(this.root, name, request.headers["accept-encoding"]);
  if (!variant) {
    sendText(response, 404, "Not found\n");
    return;
  }
  const tag = `"${variant.stat.size.toString(16)}-${variant.stat.mtimeMs.toString(16)}"`;
  const headers = {
    "Content-Type": contentTypes[path.extname(name)],
    // Every answer is checked again: a new build is seen at once, an unchanged file costs a 304.
    "Cache-Control": "no-cache",
    Vary: "Accept-Encoding",
    ETag: tag,
  };
  if (variant.encoding) headers["Content-Encoding"] = variant.encoding;
  if (request.headers["if-none-match"] === tag) {
    response.writeHead(304, headers).end();
    return;
  }
  headers["Content-Length"] = variant.stat.size;
  response.writeHead(200, headers);
  if (request.method === "HEAD") {
    response.end();
    return;
  }
  const stream = fs.createReadStream(variant.file);
  stream.on("error", () => response.destroy());
  stream.pipe(response);
}

// Resolves to the listening server; port 0 takes any free one. Rejects with a one-line reason
// when the port is taken or the folder holds no page. `server.bytesSent()` counts what went
// out on every connection so far, headers included.
export function serve(folder, port = 0) {
  const root = path.resolve(folder);
  if (!fileSize(path.join(root, "index.html"))) {
    return Promise.reject(new Error(`no page in ${root} (build it: scripts/build web)`));
  }
  const server = http.createServer(answer.bind({ root }));
  const sockets = new Set();
  let closedBytes = 0;
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => {
      closedBytes += socket.bytesWritten;
      sockets.delete(socket);
    });
  });
  // A request line node cannot parse gets its 400 instead of a dropped connection.
  server.on("clientError", (error, socket) => {
    if (socket.writable) socket.end("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n");
    else socket.destroy();
  });
  server.bytesSent = () =>
    [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, closedBytes);
  return new Promise((resolve, reject) => {
    server.once("error", (error) => {
      reject(error.code === "EADDRINUSE"
        ? new Error(`port ${port} is taken: stop what uses it or give another port`)
        : error);
    });
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const port = Number(process.argv[3] ?? 8080);
  try {
    const server = await serve(process.argv[2] ?? ".", port);
    console.log(`Nestguard is served at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
  } catch (error) {
    console.error(`serve: ${error.message}`);
    process.exit(1);
  }
}
