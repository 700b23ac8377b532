// Makes the site from emscripten's output and the page's own files:
//
//   node make_site.mjs PAGE_DIR OUT_DIR SITE_DIR
//
// - pawvale.js, .wasm and .data get their content's hash in their names, so a
//   browser or a proxy can keep them for good and a new build never meets an
//   old file under the same name; index.html lists them (with their sizes, for
//   the loading bar), so a page and the files it loads are always one build;
// - index.html, sw.js, the manifest and the icon keep their names (a server
//   sends them with "no-cache");
// - every file that shrinks gets a brotli (.br) and a gzip (.gz) copy beside it
//   for servers that send pre-compressed files (tools/web/serve.py does);
// - version.txt names the build: a hash of everything the site serves.
import { createHash } from "node:crypto";
import { copyFileSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";

const [pageDir, outDir, siteDir] = process.argv.slice(2);
const hash = (bytes) => createHash("sha256").update(bytes).digest("hex").slice(0, 16);

// What an earlier build left: its hashed files and compressed copies.
for (const name of readdirSync(siteDir)) {
  if (/^pawvale\.[0-9a-f]{16}\./.test(name) || /\.(br|gz)$/.test(name)) rmSync(join(siteDir, name));
}

const files = { bytes: {} };
for (const ext of ["js", "wasm", "data"]) {
  const bytes = readFileSync(join(outDir, "pawvale." + ext));
  const name = `pawvale.${hash(bytes)}.${ext}`;
  copyFileSync(join(outDir, "pawvale." + ext), join(siteDir, name));
  files[ext] = name;
  files.bytes[ext] = bytes.length;
}

for (const name of readdirSync(pageDir)) {
  if (name === "index.html") continue;
  copyFileSync(join(pageDir, name), join(siteDir, name));
}
const served = [...readdirSync(pageDir).filter((n) => n !== "index.html").sort(), files.js, files.wasm, files.data];
files.version = hash(Buffer.concat(served.map((n) => readFileSync(join(siteDir, n)))));
const template = readFileSync(join(pageDir, "index.html"), "utf8");
if (!template.includes("@PAWVALE_FILES@")) throw new Error("index.html has no @PAWVALE_FILES@ to fill in");
// The page's own size, for the loading bar: near enough with the list in it.
files.bytes.page = Buffer.byteLength(template) + 200;
writeFileSync(join(siteDir, "index.html"), template.replace("@PAWVALE_FILES@", JSON.stringify(files)));
writeFileSync(join(siteDir, "version.txt"), files.version + "\n");

for (const name of readdirSync(siteDir)) {
  if (!/\.(html|js|wasm|data|svg|webmanifest|txt)$/.test(name)) continue;
  const bytes = readFileSync(join(siteDir, name));
  const br = brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  });
  const gz = gzipSync(bytes, { level: 9 });
  if (br.length < bytes.length) writeFileSync(join(siteDir, name + ".br"), br);
  if (gz.length < bytes.length) writeFileSync(join(siteDir, name + ".gz"), gz);
}
