// The web page in headless Chromium, used as a student uses it. First on three screens with
// touch (a phone, a tablet, a laptop; one page load each): the first frame's time and the
// bytes of a cold start, compressed files; no sideways scrolling, views stacked or side by
// side, dialogs and touch targets that fit, a size that stays through resizes and a turned
// phone; a tap naming a point and a spot, a long press freezing a film, pinch and two-finger
// turns; the address rewritten for the crystal shown and read back by the next page. Then on
// a wide screen: the start crystal from the address, the help dialog dismissed with Return, the main view's balls where the desktop
// draws them, F7 and F12 as real keys and then F11, the rotation film's spots where the
// desktop puts them, a button and the pop-up menu acting as their keys, keys typed into the
// form staying there, a bad value's German message, a group typed with blanks and the warning
// for a cell that does not fit it, a CIF file from the computer, saving as downloads, a frozen
// film's caption, exercise mode (its button, a spot clicked and indexed, the score beside the
// panel, a bad answer's hint, Escape cancelling), quitting, and no error in the browser
// console; malformed addresses.
//   node tests/web/test_page.mjs DIR      DIR: the built page (index.html, weissenberg.js, ...)
import assert from 'node:assert/strict';
import { request } from 'node:http';
import { statSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { stopwatch, withBrowser } from './browser.mjs';
import { serve } from '../../web/serve.mjs';

const dir = process.argv[2];
if (!dir) throw new Error('usage: test_page.mjs DIR');
const dataDir = resolve(fileURLToPath(import.meta.url), '../../../data');

const LAMBDA = 1.5418;
const CELL = 5;                           // cubic, space group 1: a* = b* = c* = 1/5
const R = 1 / LAMBDA;                     // Ewald sphere radius, centre (R, 0, 0)
const ON_SPHERE = 0.004;                  // the program's tolerance for "on the sphere"
const HELP_TEXT = 'Demonstrationsprogramm zur Weissenberg-Geometrie\n'
  + '-w-a-s-d-Tasten (oder linke Maustaste): Kammerarotation\n'
  + 'Pfeiltasten: Kristallrotation\n'
  + 'Maus ueber einem Punkt: seine Indizes\n'
  + 'b: Legende und Skalen der Filme ein/aus\n'
  + 'p: Bilder und Protokoll speichern\n'
  + 'i: Intensitaeten (Atome aus einer CIF-Datei) ein/aus\n'
  + 'u: Uebung (Flecken indizieren), f: einen Reflex suchen\n'
  + 'c: Farben fuer Farbfehlsichtige ein/aus\n'
  + 'Menue: rechte Maustaste';

const { lap, timings } = stopwatch();

// The reflections on the sphere with the crystal at rest: |p - (R,0,0)| within the tolerance
// of R, for p = (h, k, l)/a (every index triple the limiting sphere can hold).
function reflectionsAtRest() {
  const hits = [];
  const n = Math.ceil(2 * R * CELL);
  for (let h = -n; h <= n; ++h) {
    for (let k = -n; k <= n; ++k) {
      for (let l = -n; l <= n; ++l) {
        const d = Math.hypot(h / CELL - R, k / CELL, l / CELL);
        if (Math.abs(d - R) < ON_SPHERE) hits.push({ h, k, l });
      }
    }
  }
  return hits;
}

// Ball colours by index (h = +1 green, h = -1 magenta, k = +1 yellow, k = -1 blue, others
// orange), as pixel tests on the lit colour: orange and yellow both count as warm (the green
// ambient light makes a dark yellow greener than red).
const HUES = {
  warm: ([r, g, b]) => r > 40 && g > 0.3 * r && g <= 1.8 * r && b < 0.5 * g,
  green: ([r, g, b]) => g > r + 40 && g > b + 40,
  magenta: ([r, g, b]) => r > g + 40 && b > g + 40,
  blue: ([r, g, b]) => b > r + 60 && b > g + 60,
};
function ballHue(h, k) {
  if (h === 1) return 'green';
  if (h === -1) return 'magenta';
  if (k === -1) return 'blue';
  return 'warm';
}

// Pixels of a hue within `radius` of (x, y): their count and centroid (pixel centres).
function hueBlob(shot, x, y, hue, radius) {
  let count = 0, sx = 0, sy = 0;
  for (let py = Math.floor(y - radius); py <= Math.ceil(y + radius); ++py) {
    for (let px = Math.floor(x - radius); px <= Math.ceil(x + radius); ++px) {
      if (px < 0 || py < 0 || px >= shot.width || py >= shot.height) continue;
      if (Math.hypot(px + 0.5 - x, py + 0.5 - y) > radius) continue;
      if (!HUES[hue](shot.pixel(px, py))) continue;
      ++count; sx += px + 0.5; sy += py + 0.5;
    }
  }
  return { count, x: sx / count, y: sy / count };
}

// Connected areas (4-neighbours) of pixels of a hue, with their size and centroid.
function hueAreas(shot, hue) {
  const seen = new Uint8Array(shot.width * shot.height);
  const areas = [];
  for (let y0 = 0; y0 < shot.height; ++y0) {
    for (let x0 = 0; x0 < shot.width; ++x0) {
      if (seen[y0 * shot.width + x0] || !HUES[hue](shot.pixel(x0, y0))) continue;
      const stack = [[x0, y0]];
      seen[y0 * shot.width + x0] = 1;
      let count = 0, sx = 0, sy = 0;
      while (stack.length) {
        const [x, y] = stack.pop();
        ++count; sx += x + 0.5; sy += y + 0.5;
        for (const [nx, ny] of [[x + 1, y], [x - 1, y], [x, y + 1], [x, y - 1]]) {
          if (nx < 0 || ny < 0 || nx >= shot.width || ny >= shot.height) continue;
          if (seen[ny * shot.width + nx] || !HUES[hue](shot.pixel(nx, ny))) continue;
          seen[ny * shot.width + nx] = 1;
          stack.push([nx, ny]);
        }
      }
      areas.push({ count, x: sx / count, y: sy / count });
    }
  }
  return areas;
}

// Rotation film colours (unlit, exact): h = +1 green, h = -1 magenta, k = +1 orange
// (1, 0.7, 0), k = -1 blue, every other entry red.
function rotationColour(h, k) {
  if (h === 1) return [0, 255, 0];
  if (h === -1) return [255, 0, 255];
  if (k === 1) return [255, 179, 0];
  if (k === -1) return [0, 0, 255];
  return [255, 0, 0];
}

function near(a, b, tolerance) { return a.every((v, i) => Math.abs(v - b[i]) <= tolerance); }

// The server's answer to a GET with the given Accept-Encoding: { status, headers, bytes }.
function get(url, acceptEncoding) {
  return new Promise((resolveGet, reject) => {
    const headers = acceptEncoding === undefined ? {} : { 'Accept-Encoding': acceptEncoding };
    request(url, { headers }, (res) => {
      let bytes = 0;
      res.on('data', (chunk) => { bytes += chunk.length; });
      res.on('end', () => resolveGet({ status: res.statusCode, headers: res.headers, bytes }));
    }).on('error', reject).end();
  });
}

const server = await serve(dir);
try {
  // ---- serving: a precompressed copy where the browser takes its encoding ----------------------
  const wasmSize = statSync(join(dir, 'weissenberg.wasm')).size;
  const brotli = (() => { try { return statSync(join(dir, 'weissenberg.wasm.br')).isFile(); } catch { return false; } })();
  for (const [accept, encoding] of [[undefined, undefined], ['identity', undefined], ['gzip, deflate', 'gzip'],
    ['gzip, deflate, br', brotli ? 'br' : 'gzip'], ['br;q=0, gzip', 'gzip'], ['*', brotli ? 'br' : 'gzip']]) {
    const r = await get(`${server.url}weissenberg.wasm`, accept);
    assert.equal(r.status, 200);
    assert.equal(r.headers['content-encoding'], encoding, `Accept-Encoding: ${accept}`);
    assert.equal(r.headers['content-type'], 'application/wasm');
    assert.equal(r.headers.vary, 'Accept-Encoding');
    assert.equal(Number(r.headers['content-length']), r.bytes);
    if (encoding) assert.ok(r.bytes < wasmSize * 0.5, `${encoding}: ${r.bytes} of ${wasmSize} bytes`);
    else assert.equal(r.bytes, wasmSize);
  }
  lap('compressed serving');

  await withBrowser(async (browser) => {
    lap('browser start');

    // ---- three screens with touch -------------------------------------------------------------
    const NACL = 5.6402;
    const SCREENS = [
      { name: 'phone', width: 390, height: 844, mobile: true, columns: 1 },
      { name: 'tablet', width: 768, height: 1024, mobile: true, columns: 2 },
      { name: 'laptop', width: 1366, height: 768, mobile: false, columns: 3 },
    ];
    // A link written by an older page (a decimal comma encoded in the value), then the address
    // each page leaves for the next; the laptop's names the file the atoms came from.
    let address = `?5%2C6402,${NACL},${NACL},90,90,90,1.5418,Fm-3m`;
    let wavelengthLine = ' Lambda: 1.541800';
    for (const screen of SCREENS) {
      const phone = screen.name === 'phone';
      const tab = await browser.newPage({ width: screen.width, height: screen.height, mobile: screen.mobile, touch: true });
      const tabFrames = () => tab.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
      // The phone's is the browser's first page: a cold start, its bytes counted as sent.
      let transferred = 0;
      const encodings = new Map();
      if (phone) {
        await tab.send('Network.enable');
        await tab.send('Network.setCacheDisabled', { cacheDisabled: true });
        tab.on('Network.loadingFinished', (p) => { transferred += p.encodedDataLength; });
        tab.on('Network.responseReceived', (p) => {
          encodings.set(p.response.url.replace(/\?.*/, ''), p.response.headers['Content-Encoding'] ?? p.response.headers['content-encoding']);
        });
      }
      await tab.goto(`${server.url}${address}`);
      await tab.waitFor('document.querySelector("#message").open');
      await tab.waitFor('performance.getEntriesByName("weissenberg-first-frame").length');
      if (phone) {
        const [ready, firstFrame] = await tab.evaluate(
          '["weissenberg-ready", "weissenberg-first-frame"].map((n) => performance.getEntriesByName(n)[0].startTime)');
        console.log(`cold start on the phone: first frame ${firstFrame.toFixed(0)} ms after navigation (program `
          + `ready at ${ready.toFixed(0)} ms), ${(transferred / 1024).toFixed(0)} KB transferred (targets: 1000 ms, 300 KB)`);
        for (const file of ['weissenberg.wasm', 'weissenberg.js', 'page.js']) {
          assert.match(encodings.get(`${server.url}${file}`) ?? '', /^(br|gzip)$/, `${file} sent uncompressed`);
        }
        assert.ok(transferred < 300 * 1024, `${transferred} bytes transferred`);
      }
      // The console's lines say what was read; the address names the crystal shown.
      const text = await tab.evaluate('document.querySelector("#console").value');
      assert.ok(text.includes(`5.640200 5.640200 5.640200 90.000000 90.000000 90.000000 `), text);
      assert.ok(text.includes(`${wavelengthLine}\nSPGN 225\nRaumgruppe F m -3 m\n`), text);
      if (address.startsWith('?5%2C')) address = `?${NACL},${NACL},${NACL},90,90,90,1.5418,F+m+-3+m`;
      assert.equal(await tab.evaluate('window.location.search'), address);
      assert.deepEqual(await tab.evaluate('[...new FormData(document.querySelector("#start-form")).values()].slice(0, 8)'),
        [...address.slice(1).split('&')[0].split(',').slice(0, 7), 'F m -3 m']);

      // Nothing wider than the screen; the help fits it; the views in their columns; every
      // button and field large enough for a finger. (Under touch emulation the pointer is coarse.)
      const layout = async () => tab.evaluate(`(() => {
        const root = document.documentElement;
        const tops = ['#main-panel', '#rotation-panel', '#weissenberg-panel'].map((s) => document.querySelector(s).getBoundingClientRect().top);
        const dialog = document.querySelector('#message');
        const d = dialog.open ? dialog.getBoundingClientRect() : null;
        const small = [...document.querySelectorAll('button, input')].filter((e) => {
          const b = e.getBoundingClientRect();
          return b.width > 0 && (b.width < 44 || b.height < 44);
        }).map((e) => e.textContent || e.name);
        return { overflow: root.scrollWidth - root.clientWidth, scrollX: window.scrollX, view: document.querySelector('#main-view').width,
                 width: root.clientWidth, height: root.clientHeight, beside: tops.filter((t) => Math.abs(t - tops[0]) < 1).length,
                 dialog: d && [d.left, d.top, d.right, d.bottom], small };
      })()`);
      const at = await layout();
      const where = `${screen.name} ${screen.width}x${screen.height}`;
      assert.equal(at.overflow, 0, `${where}: the page is ${at.overflow} px wider than the screen`);
      assert.equal(at.scrollX, 0, where);
      assert.equal(at.beside, screen.columns, `${where}: ${at.beside} views side by side`);
      assert.ok(at.view <= at.width && at.view >= Math.min(300, at.width - 16), `${where}: views of ${at.view} px`);
      assert.ok(at.dialog[0] >= 0 && at.dialog[1] >= 0 && at.dialog[2] <= at.width && at.dialog[3] <= at.height,
        `${where}: the help at ${at.dialog} does not fit the screen`);
      assert.deepEqual(at.small, [], `${where}: too small for a finger`);
      await tab.tapOn('#message button');
      await tab.waitFor('!document.querySelector("#message").open');

      // Resize events and a phone turned round and back give the views their size back.
      await tab.evaluate('for (let i = 0; i < 5; ++i) window.dispatchEvent(new Event("resize"))');
      await tab.resize(screen.height, screen.width, screen.mobile);
      await tabFrames();
      const turned = await layout();
      assert.equal(turned.overflow, 0, `${where} turned: the page is ${turned.overflow} px wider than the screen`);
      await tab.resize(screen.width, screen.height, screen.mobile);
      await tabFrames();
      assert.equal((await layout()).view, at.view, `${where}: the views changed their size`);

      // A tap on NaCl's lattice point (2 -2 0) names it, as the pointer does.
      const box = await tab.box('#main-view');
      const e = 1.05 * 2 / LAMBDA;
      const place = (h, k) => [box.x + (h / NACL / e + 1) / 2 * box.width, box.y + (1 - k / NACL / e) / 2 * box.height];
      await tab.tap(...place(2, -2));
      await tab.waitFor('document.querySelector("#main-title").textContent.startsWith("Reziprokes Gitter:  (2 -2 ")');

      if (phone) {
        // The wavelength key's button (its first press opens the rotation film): the address
        // follows the new lambda.
        await tab.tapOn('#key-buttons button[data-key="l"]');
        await tabFrames();
        await tab.tapOn('#key-buttons button[data-key="l"]');
        const line = await tab.waitFor('document.querySelector("#console").value.match(/Labda (\\S+)/)?.[1]');
        wavelengthLine = ` Lambda: ${line}`;
        const next = await tab.evaluate('window.location.search');
        assert.notEqual(next, address);
        assert.match(next, /^\?5\.6402,5\.6402,5\.6402,90,90,90,1\.5\d+,F\+m\+-3\+m$/);
        address = next;
        await tab.evaluate('window.scrollTo(0, 0)');
        // Spread two fingers to twice their distance: the view zooms 2 times. Then
        // both move 60 px to the right: the middle button's drag, a turn of 30 degrees about
        // the line of sight.
        const camera = async () => (await tab.evaluate('Module.page.state()')).camera;
        const [cx, cy] = [box.x + box.width / 2, box.y + box.height / 2];
        const before = await camera();
        await tab.fingerDrag([[cx - 40, cy], [cx + 40, cy]], [[cx - 80, cy], [cx + 80, cy]]);
        const zoomed = await camera();
        const scale = (m) => Math.hypot(m[0], m[1], m[2]);
        assert.ok(Math.abs(scale(zoomed) / scale(before) - 2) < 1e-3, `pinch zoomed ${scale(zoomed) / scale(before)} times`);
        await tab.fingerDrag([[cx - 40, cy], [cx + 40, cy]], [[cx + 20, cy], [cx + 100, cy]]);
        const turnedCamera = await camera();
        const angle = (m) => Math.atan2(m[1], m[0]) * 180 / Math.PI;
        assert.ok(Math.abs(Math.abs(angle(turnedCamera) - angle(zoomed)) - 30) < 1,
          `two fingers turned the view by ${angle(turnedCamera) - angle(zoomed)} degrees`);
        assert.ok(Math.abs(scale(turnedCamera) / scale(zoomed) - 1) < 1e-5, `a two-finger drag zoomed: ${zoomed} to ${turnedCamera}`);
      } else if (screen.name === 'tablet') {
        // A few turns with the rotation film open; a tap on a spot names it, a long press
        // freezes the films as the left button does.
        await tab.key('F7');
        for (let i = 0; i < 6; ++i) await tab.key('ArrowLeft');
        await tabFrames();
        const film = await tab.screenshotElement('#rotation-view');
        let spot = null;
        for (let y = 0; y < film.height && !spot; ++y) {
          for (let x = 0; x < film.width; ++x) {
            const [r, g, b] = film.pixel(x, y);
            if (!(r === g && g === b) && Math.abs(x - film.width / 2) > 3 && Math.abs(y - film.height / 2) > 3) { spot = [x, y]; break; }
          }
        }
        assert.ok(spot, 'no spot on the rotation film');
        const filmBox = await tab.box('#rotation-view');
        await tab.tap(filmBox.x + spot[0] + 0.5, filmBox.y + spot[1] + 0.5);
        await tab.waitFor('/^Drehkristallaufnahme.*\\(-?\\d+ -?\\d+ -?\\d+\\)/.test(document.querySelector("#rotation-title").textContent)');
        await tab.touch('touchStart', [[filmBox.x + 20, filmBox.y + 20]]);
        await new Promise((r) => setTimeout(r, 800));
        await tab.touch('touchEnd', []);
        await tab.waitFor('document.querySelector("#rotation-title").textContent.includes("(angehalten)")');
        address += '&atome-aus=nacl.cif&kurs=A';   // a part the page does not read stays
      } else {
        // An address that names the file of the atoms says that it cannot carry them.
        assert.ok(text.includes('Die Atome kamen aus der Datei nacl.cif, die die Adresse nicht mitnehmen kann'), text);
      }
      if (phone && process.env.WEISSENBERG_PHONE_PICTURE) {
        const { data } = await tab.send('Page.captureScreenshot', { format: 'png' });
        writeFileSync(process.env.WEISSENBERG_PHONE_PICTURE, Buffer.from(data, 'base64'));
      }
      tab.assertNoConsoleErrors();
      await tab.send('Page.close');
      lap(where);
    }

    const page = await browser.newPage({ width: 1700, height: 1000 });
    const frames = () => page.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
    const state = () => page.evaluate('Module.page.state()');
    const consoleText = () => page.evaluate('document.querySelector("#console").value');

    // ---- start from the address; the help dialog; the console lines --------------------------
    await page.goto(`${server.url}?5,5,5,90,90,90,${LAMBDA}`);
    await page.waitFor('document.querySelector("#message").open');
    assert.equal(await page.evaluate('document.querySelector("#message-title").textContent'), 'Hinweis');
    assert.equal(await page.evaluate('document.querySelector("#message-text").textContent'), HELP_TEXT);
    await page.key('Enter');
    await page.waitFor('!document.querySelector("#message").open');
    assert.equal(await consoleText(), 'Hallo!\n'
      + '5.000000 5.000000 5.000000 90.000000 90.000000 90.000000 1.541800 \n'
      + ' Lambda: 1.541800\nSPGN 1\n'
      + '0.200000 0.200000 0.200000   1.570796 1.570796 1.570796\n'
      + 'New aspect ratio: 520:520 = 1.000000\n');
    await frames();
    lap('page load, help dialog');

    // ---- the main view's balls ---------------------------------------------------------------
    // At rest the camera is the box +-e (e = 1.05 * 2/lambda) seen along z: the ball of p
    // lies at picture x = p.x/e, y = p.y/e (normalised), i.e. pixel ((x+1)/2 W, (1-y)/2 H).
    // Each ball (radius 0.02, about 3.8 pixels here) must show at least 20 pixels of its
    // colour within 5 pixels of that place, centred within 2 pixels; a lattice point of the
    // same colour covers only 9 pixels. Every warm area of 20 pixels or more must be a ball
    // of a computed place.
    const main = await page.screenshotElement('#main-view');
    assert.equal(main.width, 520);
    const e = 1.05 * 2 / LAMBDA;
    const balls = reflectionsAtRest().map(({ h, k, l }) => ({
      h, k, l, hue: ballHue(h, k),
      x: (h / CELL / e + 1) / 2 * main.width, y: (1 - k / CELL / e) / 2 * main.height,
    }));
    assert.ok(balls.length >= 10, `only ${balls.length} reflections computed`);
    for (const b of balls) {
      const blob = hueBlob(main, b.x, b.y, b.hue, 5);
      const where = `ball ${b.h} ${b.k} ${b.l} (${b.hue}) at ${b.x.toFixed(1)}, ${b.y.toFixed(1)}`;
      assert.ok(blob.count >= 20, `${where}: ${blob.count} pixels of its colour`);
      assert.ok(Math.hypot(blob.x - b.x, blob.y - b.y) <= 2,
        `${where}: centred at ${blob.x.toFixed(1)}, ${blob.y.toFixed(1)}`);
    }
    // (The red rays meet at the sphere's centre, where they make a warm area of their own.)
    const centre = { x: (R / e + 1) / 2 * main.width, y: main.height / 2 };
    for (const area of hueAreas(main, 'warm').filter((a) => a.count >= 20)) {
      if (Math.hypot(area.x - centre.x, area.y - centre.y) <= 5) continue;
      assert.ok(balls.some((b) => b.hue === 'warm' && Math.hypot(area.x - b.x, area.y - b.y) <= 3),
        `a warm ball at ${area.x.toFixed(1)}, ${area.y.toFixed(1)} where none is computed`);
    }
    // The pointer over the ball of (2 -3 0) names a point there (the front one of the column
    // (2 -3 l), which the picker chooses) in the panel's title and beside the pointer.
    const named = balls.find((b) => b.h === 2 && b.k === -3 && b.l === 0);
    const mainBox = await page.box('#main-view');
    await page.mouse('mouseMoved', mainBox.x + named.x, mainBox.y + named.y);
    await page.waitFor('document.querySelector("#main-title").textContent.startsWith("Reziprokes Gitter:  (2 -3 ")');
    await frames();
    const darkAround = async () => {   // black text on the white picture, beside the ball
      const shot = await page.screenshotElement('#main-view');
      let ink = 0;
      for (let y = Math.round(named.y) - 20; y < named.y + 20; ++y)
        for (let x = Math.max(0, Math.round(named.x) - 250); x < Math.min(shot.width, named.x + 250); ++x)
          if (shot.pixel(x, y)[0] < 100) ++ink;
      return ink;
    };
    const withLabel = await darkAround();
    await page.mouse('mouseMoved', mainBox.x + mainBox.width + 50, mainBox.y + 10);
    await page.waitFor('document.querySelector("#main-title").textContent === "Reziprokes Gitter"');
    await frames();
    const withoutLabel = await darkAround();
    assert.ok(withLabel - withoutLabel > 30, `no label beside the pointer (${withLabel} dark pixels, ${withoutLabel} without)`);
    lap(`main view: ${balls.length} balls, a label`);

    // ---- F7, F12, F11 as real keys: the rotation film --------------------------------------
    // The spin runs without the sphere: its 144000 lines cost a software rasteriser some
    // hundred milliseconds a picture (web/bench.mjs), a graphics card next to nothing.
    await page.key('F4');
    await page.key('F7');
    await page.key('F12');
    await page.waitFor('Module.page.state().logCount >= 400', { timeoutMs: 60000 });
    await page.key('F11');
    await page.key('F4');
    await frames();
    let s = await state();
    assert.equal(s.spinning, 0);
    assert.equal(s.rotationShown, 1);
    assert.equal(await page.evaluate('document.querySelector("#rotation-panel").classList.contains("closed")'), false);
    // Only the rotation film is fed: the crystal turns about the laboratory z axis by the
    // logged crystal angle w, so u = Rz(w) (h, k, l)/a. A spot lies at abscissa
    // 0.5 tan(asin(u.z / R)) (film radius R = 1/lambda) and at the ordinate of the diffracted
    // ray's azimuth, (atan2(u.x - R, u.y) + pi/2) / pi taken into (-1, 1]. Where entries share a pixel the latest wins;
    // the spot's pixel must have exactly its colour, and every coloured pixel of the film
    // must belong to a computed spot (3 x 3 pixels about it).
    const film = await page.screenshotElement('#rotation-view');
    const log = (await page.evaluate('Module.page.logCsv()')).trim().split('\n').slice(1)
      .map((line) => line.split(',').map(Number));
    assert.ok(log.length >= 400);
    const spots = new Map();
    for (const [h, k, l, degrees] of log) {
      const w = degrees * Math.PI / 180;
      const ux = (Math.cos(w) * h - Math.sin(w) * k) / CELL, uy = (Math.sin(w) * h + Math.cos(w) * k) / CELL;
      let ordinate = (Math.atan2(ux - R, uy) + Math.PI / 2) / Math.PI;
      if (ordinate > 1) ordinate -= 2;
      const abscissa = 0.5 * Math.tan(Math.asin((l / CELL) / R));
      if (!Number.isFinite(abscissa) || !Number.isFinite(ordinate)) continue;
      const px = Math.floor((abscissa + 1) / 2 * film.width);
      const py = film.height - 1 - Math.floor((ordinate + 1) / 2 * film.height);
      if (px < 0 || py < 0 || px >= film.width || py >= film.height) continue;   // off the film
      spots.set(`${px},${py}`, { px, py, colour: rotationColour(h, k), hkl: `${h} ${k} ${l}` });
    }
    for (const spot of spots.values()) {
      const got = [-1, 0, 1].flatMap((dy) => [-1, 0, 1].map((dx) => film.pixel(spot.px + dx, spot.py + dy).slice(0, 3)));
      // One pixel of tolerance for the rounding of a centre near a pixel's edge.
      assert.ok(near(film.pixel(spot.px, spot.py).slice(0, 3), spot.colour, 2) || got.some((p) => near(p, spot.colour, 2)),
        `spot ${spot.hkl} at ${spot.px}, ${spot.py}: ${JSON.stringify(film.pixel(spot.px, spot.py))}, want ${spot.colour}`);
    }
    const cx = film.width / 2, cy = film.height / 2;
    for (let y = 0; y < film.height; ++y) {
      for (let x = 0; x < film.width; ++x) {
        const [r, g, b] = film.pixel(x, y);
        if ((r === 255 && g === 255 && b === 255) || (r === 0 && g === 0 && b === 0)) continue;   // film, cross
        const ofSpot = [...spots.values()].some((sp) => Math.abs(sp.px - x) <= 2 && Math.abs(sp.py - y) <= 2);
        assert.ok(ofSpot || Math.abs(x - cx) <= 1 || Math.abs(y - cy) <= 1, `stray pixel ${r},${g},${b} at ${x}, ${y}`);
      }
    }
    // A wavelength key: from now on the film draws on its kept picture, so every spot stays
    // as a trace beside the spots of the new wavelength.
    await page.key('l');
    await page.waitFor('document.querySelector("#console").value.includes("Labda 1.5")');
    await frames();
    const traced = await page.screenshotElement('#rotation-view');
    for (const spot of spots.values()) {
      // (A new spot may cover a trace: any colour but the film's white.)
      assert.notDeepEqual(traced.pixel(spot.px, spot.py), [255, 255, 255, 255], `trace of ${spot.hkl}`);
    }
    lap(`rotation film: ${log.length} entries, ${spots.size} spots`);

    // ---- a button and the pop-up menu act as their keys ----------------------------------------
    const sphereButton = await page.box('#menu-buttons button[data-value="4"]');
    assert.equal(await page.evaluate('document.querySelector(\'#menu-buttons button[data-value="4"]\').textContent'),
      'Ewaldkugel ein/aus(F4)');
    // The wire sphere's blended grey-green (as 153,168,153 over the white): thousands of pixels
    // while it is shown, hardly any without.
    const spherePixels = async () => {
      const shot = await page.screenshotElement('#main-view');
      let count = 0;
      for (let y = 0; y < shot.height; ++y) {
        for (let x = 0; x < shot.width; ++x) {
          const [r, g, b] = shot.pixel(x, y);
          if (r > 60 && r < 200 && Math.abs(r - b) < 6 && g - r >= 8 && g - r <= 40) ++count;
        }
      }
      return count;
    };
    assert.ok(await spherePixels() > 5000, 'no sphere before the button');
    await page.click(sphereButton.x + 5, sphereButton.y + 5);
    await frames();
    assert.equal((await state()).showEwaldSphere, 0);
    const without = await spherePixels();
    assert.ok(without < 50, `the sphere button left the sphere: ${without} pixels`);
    await page.key('F4');
    await frames();
    assert.equal((await state()).showEwaldSphere, 1);
    assert.ok(await spherePixels() > 5000, 'F4 did not bring the sphere back');
    // Smooth lines one instance per segment (a graphics card's way) draw the picture of the
    // quads (the software renderer's) to the bit: the wire sphere lit with its normals, the
    // axes in their colours. SwiftShader takes seconds for the instances: one frame of them.
    const linesDrawn = async (mode) => {
      await page.evaluate(`Module._wbLineInstances(${mode})`);
      await page.send('Runtime.evaluate', { expression: 'new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))', awaitPromise: true }, 120000);
      return (await page.screenshotElement('#main-view')).data;
    };
    const quads = await linesDrawn(2), instances = await linesDrawn(1);
    let differing = 0;
    for (let i = 0; i < quads.length; ++i) differing += quads[i] !== instances[i];
    assert.equal(differing, 0, 'instanced lines differ from the quads');
    await linesDrawn(0);
    // The kept sphere picture (a software renderer's, while the camera stays) against the
    // sphere drawn in full: the first picture after a camera key draws the lines, the same
    // camera again after F4 twice lays the kept picture. They differ only on a few pixels of
    // the scene under the sphere; and the layers give the same picture, but for a pixel here
    // and there, whether they take the surface's depth from the sphere itself or its facets.
    const mainPicture = async (keys) => {
      for (const key of keys) await page.key(key);
      await frames();
      return (await page.screenshotElement('#main-view')).data;
    };
    const pixelsApart = (a, b, levels) => {
      let n = 0;
      for (let i = 0; i < a.length; i += 4)
        n += Math.max(Math.abs(a[i] - b[i]), Math.abs(a[i + 1] - b[i + 1]), Math.abs(a[i + 2] - b[i + 2])) > levels;
      return n;
    };
    const full = await mainPicture(['s']);
    const keptPictures = [await mainPicture(['F4', 'F4'])];
    await page.evaluate('Module._wbStillDepth(1)');
    keptPictures.push(await mainPicture([]));
    await page.evaluate('Module._wbStillDepth(0)');
    for (const [i, kept] of keptPictures.entries()) {
      const visibly = pixelsApart(full, kept, 3);
      assert.ok(visibly < 200, `kept sphere picture (depth ${i ? 'from the facets' : 'from the sphere'}): ${visibly} pixels differ visibly from the lines`);
    }
    const byDepth = pixelsApart(keptPictures[0], keptPictures[1], 0);
    assert.ok(byDepth < 50, `the sphere's own depth and its facets' give kept pictures that differ in ${byDepth} pixels`);
    console.log(`kept sphere picture: ${pixelsApart(full, keptPictures[0], 0)} pixels differ from the lines, ` +
      `${pixelsApart(full, keptPictures[0], 3)} visibly; ${byDepth} between the sphere's depth and the facets'`);
    await mainPicture(['w']);   // the camera back

    const view = await page.box('#main-view');
    await page.click(view.x + 100, view.y + 100, { button: 'right' });
    await page.waitFor('!document.querySelector("#popup-menu").hidden');
    const captions = await page.evaluate('[...document.querySelectorAll("#popup-menu li[role=menuitem]")].map((e) => e.textContent)');
    assert.equal(captions.length, 19);
    assert.equal(captions[18], 'Beenden (q,ESC)');
    const axesItem = await page.box('#popup-menu li[data-value="120"]');
    await page.click(axesItem.x + 10, axesItem.y + 5);
    assert.equal(await page.evaluate('document.querySelector("#popup-menu").hidden'), true);
    assert.equal((await state()).showAxes, 0);
    await page.key('x');
    assert.equal((await state()).showAxes, 1);
    // Escape closes the menu and does not quit.
    await page.click(view.x + 100, view.y + 100, { button: 'right' });
    await page.key('Escape');
    assert.equal(await page.evaluate('document.querySelector("#popup-menu").hidden'), true);
    assert.equal((await state()).quit, 0);
    lap('button and menu');

    // ---- the form: typed keys stay in it; a bad value's message; a CIF file --------------------
    const field = await page.box('#start-form input[name=a]');
    await page.click(field.x + 5, field.y + 5);
    await page.evaluate('document.querySelector("#start-form input[name=a]").select()');
    await page.key('5');
    await page.key('x');
    assert.equal(await page.evaluate('document.querySelector("#start-form input[name=a]").value'), '5x');
    assert.equal((await state()).showAxes, 1, 'a key typed into the form reached the program');
    const startButton = await page.box('#start');
    await page.click(startButton.x + 5, startButton.y + 5);
    await page.waitFor('document.querySelector("#message").open');
    assert.equal(await page.evaluate('document.querySelector("#message-title").textContent'), 'Eingabefehler');
    const message = 'Ungueltiger Wert fuer a: "5x" ist keine Zahl.';
    assert.equal(await page.evaluate('document.querySelector("#message-text").textContent'), message);
    assert.ok((await consoleText()).endsWith(message + '\n'));
    await page.key('Enter');
    await page.waitFor('!document.querySelector("#message").open');
    assert.ok((await state()).logCount >= 400, 'a refused start changed the running crystal');

    // A symbol with blanks in the group field is one symbol (here a full one); a cell that does
    // not fit the group's lattice starts all the same, with one warning line in the console.
    await page.evaluate(`(() => { const f = document.querySelector('#start-form');
      f.elements.a.value = '5'; f.elements.group.value = 'P 63/m 2/m 2/c'; })()`);
    await page.click(startButton.x + 5, startButton.y + 5);
    await page.waitFor('document.querySelector("#console").value.includes("Warnung:")');
    assert.match(await consoleText(), /SPGN 194\nRaumgruppe P 63\/m m c\nWarnung: Die Zelle passt nicht zum Gitter der Raumgruppe P 63\/m m c \(hexagonal: a = b, alpha = beta = 90 Grad, gamma = 120 Grad\); gerechnet wird mit der Zelle wie angegeben\.\n0\.200000 /);
    assert.equal(await page.evaluate('document.querySelector("#message").open'), false);

    await page.send('DOM.enable');
    const { root } = await page.send('DOM.getDocument');
    const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: 'input[name=cif]' });
    await page.send('DOM.setFileInputFiles', { nodeId, files: [`${dataDir}/cif/nacl.cif`] });
    await page.click(startButton.x + 5, startButton.y + 5);
    await page.waitFor('document.querySelector("#console").value.includes("CIF-Datei nacl.cif, Datenblock nacl")');
    assert.match(await consoleText(), /SPGN 225\nRaumgruppe F m -3 m\n0\.177299 0\.177299 0\.177299 {3}1\.570796 1\.570796 1\.570796\nCIF-Datei nacl.cif, Datenblock nacl\nNew aspect ratio: 520:520 = 1.000000\n$/);
    // The form shows the file's values and group (lambda as the form gave it, after the
    // wavelength key above), the address names them and the file.
    const formValues = await page.evaluate('[...new FormData(document.querySelector("#start-form")).values()].slice(0, 8)');
    assert.match(formValues[6], /^1\.55\d+$/);
    assert.deepEqual(formValues, ['5.6402', '5.6402', '5.6402', '90', '90', '90', formValues[6], 'F m -3 m']);
    assert.equal(await page.evaluate('window.location.search'),
      `?5.6402,5.6402,5.6402,90,90,90,${formValues[6]},F+m+-3+m&atome-aus=nacl.cif`);
    s = await state();
    assert.ok(s.logCount < 50, 'the new crystal kept the old log');   // its first pictures log only a few
    assert.equal(s.rotationShown, 0, 'a new start keeps no film');
    // The pointer names the new crystal's points, never the old one's: NaCl's column (2 -2 l)
    // is named, and where the first crystal had (2 -3 l) nothing is.
    const naclPlace = (h, k) => ({ x: mainBox.x + (h / 5.6402 / e + 1) / 2 * main.width,
                                   y: mainBox.y + (1 - k / 5.6402 / e) / 2 * main.height });
    const nacl22 = naclPlace(2, -2);
    await page.mouse('mouseMoved', nacl22.x, nacl22.y);
    await page.waitFor('document.querySelector("#main-title").textContent.startsWith("Reziprokes Gitter:  (2 -2 ")');
    await page.mouse('mouseMoved', mainBox.x + named.x, mainBox.y + named.y);
    await page.waitFor('document.querySelector("#main-title").textContent === "Reziprokes Gitter"');
    lap('form');

    // ---- saving: the pictures and the log as downloads -----------------------------------------
    await page.evaluate(`window.downloads = [];
      Module.page.download = (name, type, bytes) => window.downloads.push({ name, type, head: [...bytes.slice(0, 8)],
        titled: new TextDecoder('latin1').decode(bytes.slice(0, 400)).includes('tEXtTitle\0Reziprokes Gitter') });`);
    await page.key('F8');
    await frames();
    await page.key('p');
    const downloads = await page.evaluate('window.downloads');
    assert.deepEqual(downloads.map((d) => d.name),
      ['weissenberg-001-haupt.png', 'weissenberg-001-weissenberg.png', 'weissenberg-001-protokoll.csv',
        'weissenberg-001-reflexe.csv']);
    for (const d of downloads.slice(0, 2)) assert.deepEqual(d.head, [137, 80, 78, 71, 13, 10, 26, 10], d.name);
    assert.ok(downloads[0].titled, 'the main picture names itself in its text chunks');
    assert.equal(String.fromCharCode(...downloads[2].head), 'h,k,l,kr');
    assert.equal(String.fromCharCode(...downloads[3].head), 'h,k,l,wi');
    // NaCl has atoms: the log's last column is |F| of every entry's reflection.
    for (let turns = 0; turns < 40 && (await state()).logCount === 0; ++turns) await page.key('ArrowLeft');
    const naclLog = (await page.evaluate('Module.page.logCsv()')).trim().split('\n');
    assert.ok(naclLog[0].endsWith(',betrag_f'), naclLog[0]);
    assert.ok(naclLog.length > 1 && naclLog.slice(1).every((line) => /,\d+\.\d{6}$/.test(line)), naclLog.join('\n'));
    lap('save');

    // A left click on a film freezes the films, and the caption says so until the film draws
    // itself again (a right click empties the log and redraws it).
    const filmView = await page.box('#weissenberg-view');
    await page.click(filmView.x + 50, filmView.y + 50);
    await page.waitFor('document.querySelector("#weissenberg-title").textContent === "Weissenberg 0. Schicht (angehalten)"');
    await page.click(filmView.x + 50, filmView.y + 50, { button: 'right' });
    await page.waitFor('document.querySelector("#weissenberg-title").textContent === "Weissenberg 0. Schicht"');

    // ---- exercise mode: its button; a spot clicked, h k l typed and Return score beside the panel;
    // a bad answer gets a hint and counts nothing; Escape cancels an answer, never the program --
    const exerciseButton = await page.box('#menu-buttons button[data-value="117"]');
    await page.click(exerciseButton.x + 5, exerciseButton.y + 5);
    const mainTitle = 'document.querySelector("#main-title").textContent';
    await page.waitFor(`${mainTitle} === "Reziprokes Gitter - Uebung: 0 von 0 richtig"`);
    // A reflection of layer 0 logged: where its spot lies on the Weissenberg film.
    const layer0Row = async () => (await page.evaluate('Module.page.logCsv()')).trim().split('\n').slice(1)
      .map((line) => line.split(',')).find((f) => f[6] !== undefined && f[6] !== '');
    for (let turns = 0; turns < 90 && !(await layer0Row()); ++turns) await page.key('ArrowLeft');
    const row = await layer0Row();
    assert.ok(row, 'no reflection of layer 0 logged');
    await frames();
    const spotAt = { x: filmView.x + (Number(row[6]) + 1) / 2 * filmView.width,
                     y: filmView.y + (1 - Number(row[7])) / 2 * filmView.height };
    const typeText = async (text) => { for (const c of text) await page.key(c); };
    const answers = [
      { typed: `${row[0]} ${row[1]} ${row[2]}`, end: 'Enter', score: '1 von 1', reply: ': richtig' },
      { typed: '1 0', end: 'Enter', score: '1 von 1', reply: 'Bitte drei ganze Zahlen' },
      { typed: '', end: 'Escape', score: '1 von 1', reply: 'Eingabe abgebrochen' },
      { typed: `${Number(row[0]) + 1} ${row[1]} ${row[2]}`, end: 'Enter', score: '1 von 2', reply: ': falsch' },
    ];
    for (const a of answers) {
      if (!(await state()).typing) {
        await page.click(spotAt.x, spotAt.y);
        s = await state();
        assert.equal(s.typing, 1, `the click at ${row} selected no spot`);
        assert.equal(s.weissenbergOpen, 1, 'a click in exercise mode froze the film');
      }
      const logged = (await state()).logCount;
      await typeText(a.typed);
      await page.key(a.end);
      await page.waitFor(`${mainTitle} === "Reziprokes Gitter - Uebung: ${a.score} richtig"`);
      assert.ok((await consoleText()).trimEnd().split('\n').slice(-2).join('\n').includes(a.reply), a.typed);
      s = await state();
      assert.equal(s.logCount, logged, `${a.typed}: a key reached a command`);
      assert.equal(s.quit, 0);
    }
    await page.click(exerciseButton.x + 5, exerciseButton.y + 5);
    await page.waitFor(`${mainTitle} === "Reziprokes Gitter"`);
    lap('exercise');

    // ---- q ends the program: the note, and keys do nothing more --------------------------------
    await page.key('q');
    await page.waitFor('!document.querySelector("#quit-note").hidden');
    s = await state();
    assert.equal(s.quit, 1);
    assert.equal(s.weissenbergShown, 0);
    await page.key('F7');
    assert.equal((await state()).rotationShown, 0, 'a key acted after quitting');

    page.assertNoConsoleErrors();

    // ---- the two switches: English from the address and back, the colour-blind-safe colours ----
    {
      const other = await browser.newPage({ width: 1700, height: 1000 });
      await other.goto(`${server.url}?5,5,5,90,90,90,${LAMBDA}&lang=en`);
      await other.waitFor('document.querySelector("#message").open');
      assert.equal(await other.evaluate('document.querySelector("#message-title").textContent'), 'Note');
      assert.ok((await other.evaluate('document.querySelector("#message-text").textContent'))
        .startsWith('Demonstration program'));
      await other.key('Enter');
      await other.waitFor('document.querySelector("#main-title").textContent === "Reciprocal lattice"');
      assert.ok((await other.evaluate('document.querySelector("#console").value')).startsWith('Hello!\n'));
      assert.equal(await other.evaluate('document.querySelector("#start").textContent'), 'Start');
      const colours = '#menu-buttons button[data-value="99"]';
      assert.equal(await other.evaluate(`document.querySelector('${colours}').textContent`),
        'Colours for colour-blind eyes on/off (c)');
      const language = await other.box('#language-button');
      await other.click(language.x + 5, language.y + 5);
      await other.waitFor('document.querySelector("#main-title").textContent === "Reziprokes Gitter"');
      assert.equal(await other.evaluate('window.location.search'), `?5,5,5,90,90,90,${LAMBDA}`);
      assert.equal(await other.evaluate('document.querySelector("#start").textContent'), 'Starten');
      const button = await other.box(colours);
      await other.click(button.x + 5, button.y + 5);
      await other.waitFor('document.querySelector("#console").value.includes("Farben fuer Farbfehlsichtige (Okabe-Ito)")');
      other.assertNoConsoleErrors();
    }
    lap('language and colour switches');

    // ---- a malformed address: a line (English with lang=en), the start crystal drawn, the form works
    for (const [address, said, kept] of [['?%', 'Die Adresse "?%" ist nicht lesbar', ''],
      ['?5,5,5,90,90,90,1.5418,P21%2', 'Die Adresse "?5,5,5,90,90,90,1.5418,P21%2" ist nicht lesbar', ''],
      ['?%&lang=en', 'The address "?%&lang=en" cannot be read', '&lang=en']]) {
      const other = await browser.newPage({ width: 1700, height: 1000 });
      await other.goto(`${server.url}${address}`);
      await other.waitFor('document.querySelector("#message").open');   // the help: a crystal started
      await other.key('Enter');
      await other.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
      const text = await other.evaluate('document.querySelector("#console").value');
      assert.ok(text.includes(`\n${said}`), text);
      assert.ok(text.includes('5.000000 5.000000 5.000000 90.000000 90.000000 90.000000 1.541800'), text);
      const drawn = await other.screenshotElement('#main-view');
      let ink = 0;
      for (let y = 0; y < drawn.height; ++y)
        for (let x = 0; x < drawn.width; ++x) if (drawn.pixel(x, y)[0] < 200) ++ink;
      assert.ok(ink > 1000, `${address}: the start crystal is not drawn (${ink} dark pixels)`);
      // "Starten" starts the form's crystal; a decimal comma goes into the address as a point.
      await other.evaluate('document.querySelector("#start-form input[name=lambda]").value = "0,7107"');
      const button = await other.box('#start');
      await other.click(button.x + 5, button.y + 5);
      await other.waitFor('document.querySelector("#console").value.includes(" Lambda: 0.710700")');
      assert.equal(await other.evaluate('window.location.search'), `?5,5,5,90,90,90,0.7107${kept}`);
      other.assertNoConsoleErrors();
    }
    lap('malformed addresses');
  });
  lap('browser closed');
} finally {
  await server.close();
}
console.log(`web page passed: ${timings.join(', ')}`);
