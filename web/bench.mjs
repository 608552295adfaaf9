// Time per spin step of the web page, with the Ewald sphere shown and hidden: the page is
// opened in headless Chromium (WebGL on the SwiftShader software rasteriser, as in the tests)
// and runs the spin's steps itself, each with its scan, log and picture, waited for until
// drawn, at an empty log and at 100000 entries. A real browser on a GPU is faster; the ratio
// of the two figures is what carries over.
//   node web/bench.mjs [DIR] [STEPS]     DIR: the built page (default build-web/page)
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { withBrowser } from '../tests/web/browser.mjs';
import { serve } from './serve.mjs';

const here = resolve(fileURLToPath(import.meta.url), '..');
const dir = process.argv[2] ?? resolve(here, '../build-web/page');
const steps = Number(process.argv[3] ?? 200);
const crystal = '5,5,5,90,90,90,1.5418';

// The main view drawn in full (the first picture after a camera key) against the same view
// from the kept sphere picture (F4 twice: the same camera again), pixel by pixel.
async function keptAgainstFull(page, keys) {
  const frames = () => page.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
  for (const key of keys) await page.key(key);
  await frames();
  const full = await page.screenshotElement('#main-view');
  await page.key('F4');
  await frames();
  await page.key('F4');
  await frames();
  const kept = await page.screenshotElement('#main-view');
  let differ = 0, visibly = 0, largest = 0;
  for (let i = 0; i < full.data.length; i += 4) {
    let d = 0;
    for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(full.data[i + c] - kept.data[i + c]));
    if (d > 0) ++differ;
    if (d > 3) ++visibly;
    largest = Math.max(largest, d);
  }
  return { differ, visibly, largest, pixels: full.width * full.height };
}

const server = await serve(dir);
try {
  await withBrowser(async (browser) => {
    const page = await browser.newPage({ width: 1700, height: 1000 });
    await page.goto(`${server.url}?${crystal}`);
    await page.waitFor('document.querySelector("#message").open');
    await page.evaluate('document.querySelector("#message").close()');
    // The rotation film follows as in a lesson; then the steps with and without the sphere.
    await page.key('F7');
    await page.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
    const run = async (sphere, n = steps) => {
      const r = await page.send('Runtime.evaluate', {
        expression: `Module._wbBenchmark(${n}, ${sphere})`, returnByValue: true,
      }, 600000);
      return r.result.value;
    };
    await run(1, 10);   // the first steps also compile the shaders' variants: not counted
    // At an empty log (the few entries the first steps log) and at 100000 entries, filled by
    // steps without the sphere; the sphere's picture kept while the camera stays (a software
    // renderer's: the page's own choice).
    const logCount = () => page.evaluate('Module.page.state().logCount');
    const rows = [];
    for (const entries of [0, 100000]) {
      while ((await logCount()) < entries) await run(0, 50);
      const n = entries === 0 ? steps : Math.max(20, Math.round(steps / 2));
      const at = await logCount();
      // Rounds with and without the sphere in turn, so that a change in the machine's load
      // falls on both; the median round of each.
      const rounds = 5, on = [], off = [];
      for (let r = 0; r < rounds; ++r) {
        on.push(await run(1, Math.ceil(n / rounds)));
        off.push(await run(0, Math.ceil(n / rounds)));
      }
      const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
      rows.push({ at, n, sphereOn: median(on), sphereOff: median(off) });
    }
    const version = await page.evaluate('navigator.userAgent.match(/Chrome\\/[\\d.]+/)?.[0] ?? navigator.userAgent');
    console.log(`web page, ${crystal}, spin steps of 0.3 degrees each (${version}, SwiftShader):`);
    let holds = true;
    for (const r of rows) {
      const ratio = r.sphereOn / r.sphereOff;
      holds = holds && ratio <= 1.5;
      console.log(`  log ${String(r.at).padStart(7)} entries, ${r.n} steps each (median of 5 rounds): sphere on ${r.sphereOn.toFixed(2)} ms, ` +
        `off ${r.sphereOff.toFixed(2)} ms per step, ratio ${ratio.toFixed(2)}x`);
    }
    console.log(`Target: a spin step with the sphere <= 1.5x one without it, at an empty log and at 100000 entries: ${holds ? 'holds' : 'MISSED'}`);
    page.assertNoConsoleErrors();

    // The picture: the start crystal at rest and with camera and crystal turned, and a 25 A
    // cell at 0.71 A; pixels that differ between the sphere drawn in full and kept.
    console.log('kept sphere picture against the sphere drawn in full (main view):');
    const views = [
      { crystal, keys: ['a'], what: 'start crystal, camera turned 1 degree' },
      { crystal, keys: ['w', 'w', 'w', 'w', 'w', 'w', 'w', 'w', 'w', 'w', 'ArrowLeft', 'ArrowLeft'], what: 'start crystal, camera tilted 10, crystal turned' },
      { crystal: '25,25,25,90,90,90,0.71', keys: ['a'], what: '25 A cell, camera turned 1 degree' },
      { crystal: '25,25,25,90,90,90,0.71', keys: ['d', 'd', 'd', 'd', 'd', 'd', 'd', 'd', 'w', 'w', 'w', 'w', 'w'], what: '25 A cell, camera turned 8 and tilted 5' },
    ];
    for (const v of views) {
      await page.goto(`${server.url}?${v.crystal}`);
      await page.waitFor('document.querySelector("#message").open');
      await page.evaluate('document.querySelector("#message").close()');
      const r = await keptAgainstFull(page, v.keys);
      console.log(`  ${v.what}: ${r.differ} of ${r.pixels} pixels differ, ${r.visibly} by more than 3 levels, at most by ${r.largest}`);
    }
  }, { timeoutMs: 600000 });
} finally {
  await server.close();
}
