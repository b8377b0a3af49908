// A static file server on 127.0.0.1 for the page under test: a free port (or the one asked for,
// so that a test can start the same site again after stopping it), the site's folder only,
// stopped by the test that started it.
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {extname, join, normalize, sep} from 'node:path';

const types = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.png': 'image/png',
    '.txt': 'text/plain; charset=utf-8',
    '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json',
};

// Serves `root` until close() of the returned server; `url` is where it listens. close() ends
// the connections still open, so that nothing more reaches the page from this server.
// `headers` go with every file; `charset` stands for UTF-8 in the types of the text files, as an
// old server's default does.
export async function serve(root, {port = 0, headers = {}, charset = 'utf-8'} = {}) {
    const server = createServer(async (request, response) => {
        const path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
        const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
        if (file !== root && !file.startsWith(root.endsWith(sep) ? root : root + sep)) {
            response.writeHead(403).end();
            return;
        }
        try {
            const body = await readFile(file);
            const type = (types[extname(file)] ?? 'application/octet-stream').replace('charset=utf-8', `charset=${charset}`);
            response.writeHead(200, {'Content-Type': type, 'Cache-Control': 'no-store', ...headers});
            response.end(body);
        } catch {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', resolve);
    });
    const url = `http://127.0.0.1:${server.address().port}/`;
    const close = () => new Promise(resolve => {
        server.close(resolve);
        server.closeAllConnections();
    });
    return {url, port: server.address().port, close};
}
