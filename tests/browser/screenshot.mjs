// Opens the studio on the sample pet and saves a 1280×800 screenshot of the
// page with its preview running: docs/studio.png, or the file named by the
// first argument. `cmake --workflow --preset sample` runs it.
// Usage: node tests/browser/screenshot.mjs [OUT.png]
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser, programs, run, scratch, startStudio } from './support.mjs';

const root = path.resolve(fileURLToPath(new URL('../..', import.meta.url)));
const out = path.resolve(process.argv[2] || path.join(root, 'docs', 'studio.png'));

const work = scratch();
let studio = null;
let browser = null;
try {
  // The studio names the folder as it was given: "sample", whatever the
  // temporary folder is called, so that the picture is the same each time.
  const folder = path.join(work.folder, 'sample');
  mkdirSync(folder);
  run(programs.sample, [folder]);
  process.chdir(work.folder);
  studio = await startStudio('sample');
  browser = await openBrowser({ locale: 'en-GB' });
  const page = await browser.context.newPage();
  await page.goto(studio.address);
  await page.locator('#studio[data-ready]').waitFor();
  // The preview is running: its step has moved on, and it stands on step 1.
  const front = page.locator('[data-preview="front"]');
  await page.waitForFunction(() => document.querySelector('[data-preview="front"]').dataset.step === '2');
  await page.waitForFunction(() => document.querySelector('[data-preview="front"]').dataset.step === '1');
  await front.locator('.picture img').evaluate((image) => image.decode());
  await page.screenshot({ path: out });
  console.log(`wrote ${out}`);
} finally {
  process.chdir(root);
  if (browser) {
    await browser.close();
  }
  if (studio) {
    await studio.stop();
  }
  work.remove();
}
