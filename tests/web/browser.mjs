// What the browser test and the benchmark page share: the built page served
// on 127.0.0.1 only, and Debian's chromium with a fresh profile, driven by
// puppeteer-core (which downloads nothing when given the browser).
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";

// A phone held in landscape.
export const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

// The page served by tools/web/serve.py (compressed, with its cache headers);
// `line` paces it: { rate: bytes per second, latency: ms per answer }.
export async function serve(dir, line = {}) {
  const script = fileURLToPath(new URL("../../tools/web/serve.py", import.meta.url));
  const pace = ["--rate", String(line.rate || 0), "--latency", String(line.latency || 0)];
  const server = spawn("python3", ["-u", script, "--port", "0", ...pace, dir], {
    stdio: ["ignore", "pipe", "pipe"],
  });
  const port = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (d) => {
      text += d;
      const m = /port (\d+)/.exec(text);
      if (m) resolve(Number(m[1]));
    });
    server.on("exit", (code) => reject(new Error("the server stopped: " + code)));
  });
  server.stderr.resume();
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

export async function launch(profile) {
  const ownProfile = !profile;
  const dir = profile || mkdtempSync(join(tmpdir(), "pawvale-chromium-"));
  const args = [
    `--user-data-dir=${dir}`,
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--disable-quic", "--disable-default-apps", "--disable-extensions", "--no-default-browser-check",
    // WebGL drawn by SwiftShader (headless has no GPU); forcing its Vulkan path
    // through ANGLE (--use-angle=swiftshader) stalls frames for seconds, so the
    // default path is kept. $PAWVALE_GL_FLAGS replaces this for experiments.
    ...(process.env.PAWVALE_GL_FLAGS ?? "--enable-unsafe-swiftshader").split(" ").filter(Boolean),
    // Nothing but the local server can be reached, whatever a page asks for.
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1",
  ];
  // The sandbox cannot start as root; anywhere else it stays on.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args,
  });
  const close = async () => {
    await browser.close();
    if (ownProfile) rmSync(dir, { recursive: true, force: true });
  };
  return { browser, profile: dir, close };
}

// Refuses every request that is not for the local server.
export async function localOnly(page) {
  await page.setRequestInterception(true);
  page.on("request", (r) => {
    const u = new URL(r.url());
    if (u.hostname === "127.0.0.1" || u.protocol === "data:" || u.protocol === "blob:") r.continue();
    else {
      console.log("blocked a request to " + u.origin);
      r.abort();
    }
  });
}
