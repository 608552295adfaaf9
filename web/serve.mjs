// A small static file server for the web build: serves one folder on 127.0.0.1 with the
// MIME types browsers insist on (application/wasm for streaming compilation) and no caching.
// Where the build wrote a precompressed copy beside a file (NAME.br, NAME.gz) that is not
// older than the file, a browser that takes that encoding gets the copy, with
// Content-Encoding and Vary: Accept-Encoding.
//   node web/serve.mjs [folder] [port]     folder defaults to ., port 0 picks a free one
// Prints the address ("http://127.0.0.1:PORT/") as its first line. Importable:
//   const { url, close } = await serve(folder, port);

import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.json': 'application/json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.csv': 'text/csv; charset=utf-8',
  '.cif': 'text/plain; charset=utf-8',
  '.data': 'application/octet-stream',
};

// The encodings of precompressed copies, in the order they are preferred (brotli is smaller).
const ENCODINGS = [['br', '.br'], ['gzip', '.gz']];

// The content codings an Accept-Encoding header takes (a q of 0 refuses one; "*" takes any).
export function acceptedEncodings(header = '') {
  const accepted = new Set();
  let any = false;
  const refused = new Set();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    const zero = q !== undefined && Number(q.slice(2)) === 0;
    if (name === '*') any = !zero;
    else if (zero) refused.add(name);
    else accepted.add(name);
  }
  if (any) for (const [name] of ENCODINGS) if (!refused.has(name)) accepted.add(name);
  return accepted;
}

// The precompressed copy of a file to send: { encoding, file, stat }, or null for the file itself.
function compressedCopy(file, stat, acceptEncoding) {
  const accepted = acceptedEncodings(acceptEncoding);
  for (const [encoding, suffix] of ENCODINGS) {
    if (!accepted.has(encoding)) continue;
    try {
      const copy = statSync(file + suffix);
      // (Whole seconds: brotli gives its copy the file's time without the fraction.)
      if (copy.isFile() && Math.floor(copy.mtimeMs / 1000) >= Math.floor(stat.mtimeMs / 1000)) {
        return { encoding, file: file + suffix, stat: copy };
      }
    } catch { /* no such copy */ }
  }
  return null;
}

export function serve(folder, port = 0) {
  const root = resolve(folder);
  const server = createServer((req, res) => {
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    let file = resolve(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) {   // no way out of the folder
      res.writeHead(403).end();
      return;
    }
    let stat;
    try {
      stat = statSync(file);
      if (stat.isDirectory()) { file = join(file, 'index.html'); stat = statSync(file); }
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': MIME_TYPES[extname(file).toLowerCase()] ?? 'application/octet-stream',
      'Cache-Control': 'no-store',
      Vary: 'Accept-Encoding',
    };
    const copy = compressedCopy(file, stat, req.headers['accept-encoding']);
    if (copy) {
      headers['Content-Encoding'] = copy.encoding;
      file = copy.file;
      stat = copy.stat;
    }
    headers['Content-Length'] = stat.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') { res.end(); return; }
    createReadStream(file).pipe(res);
  });
  return new Promise((resolveServe, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const url = `http://127.0.0.1:${server.address().port}/`;
      // close() also ends idle keep-alive connections, which would hold it for seconds.
      const close = () => new Promise((r) => { server.close(r); server.closeAllConnections(); });
      resolveServe({ url, server, close });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [folder = '.', port = '0'] = process.argv.slice(2);
  const { url } = await serve(folder, Number(port));
  console.log(url);
}
