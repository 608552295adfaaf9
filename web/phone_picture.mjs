// The README's phone picture: the built page in headless Chromium on a 390 x 844 phone screen
// with touch, NaCl from the address, the help closed, the rotation film open after a few turns,
// scrolled so that the form's end and the views show.
//   node web/phone_picture.mjs build-web/page docs/pictures/web-phone.png
import { writeFileSync } from 'node:fs';
import { withBrowser } from '../tests/web/browser.mjs';
import { serve } from './serve.mjs';

const [dir, out] = process.argv.slice(2);
if (!dir || !out) throw new Error('usage: phone_picture.mjs PAGE_DIR OUT.png');
const server = await serve(dir);
try {
  await withBrowser(async (browser) => {
    const page = await browser.newPage({ width: 390, height: 844, mobile: true, touch: true });
    await page.goto(`${server.url}?5.6402,5.6402,5.6402,90,90,90,1.5418,F+m+-3+m`);
    await page.waitFor('document.querySelector("#message").open');
    await page.tapOn('#message button');
    await page.key('F7');
    for (let i = 0; i < 20; ++i) await page.key('ArrowLeft');
    await page.evaluate('document.querySelector("#start-form").scrollIntoView()');
    await page.evaluate('new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))');
    const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
    writeFileSync(out, Buffer.from(data, 'base64'));
  });
} finally {
  await server.close();
}
console.log(`Picture in ${out}`);
