// The studio following a drawing's saves: the time from pet.aseprite saved
// (a new file renamed over it, as Aseprite saves) to every tile of the page
// showing the frames made of it, with #follow on. Runs the built petkit,
// petpack_drawing and Debian's Chromium as the browser tests do.
// Usage: node bench/follow.mjs [SAVES]   (default 20)
import { renameSync, utimesSync } from 'node:fs';
import path from 'node:path';
import { drawing, openBrowser, openStudio } from '../tests/browser/support.mjs';

const saves = Number(process.argv[2] || 20);
const browser = await openBrowser();
const studio = await openStudio(browser.context, (folder) => {
  const file = path.join(folder, 'pet.aseprite');
  drawing('aseprite', file, 0);
  const past = new Date(Date.now() - 3600 * 1000);
  utimesSync(file, past, past);
});
try {
  const { page, folder, work } = studio;
  await page.check('#follow');
  await page.waitForTimeout(500);
  const times = [];
  for (let save = 1; save <= saves; save += 1) {
    const saved = drawing('aseprite', path.join(work, 'saving.aseprite'), save);
    const before = await page
      .locator('[data-frame] img.frame-picture')
      .evaluateAll((images) => images.map((image) => image.src));
    const shown = page.waitForFunction(
      (old) =>
        [...document.querySelectorAll('[data-frame] img.frame-picture')].every(
          (image, at) => image.src && image.src !== old[at] && image.complete,
        ),
      before,
      { polling: 'raf', timeout: 10000 },
    );
    const start = performance.now();
    renameSync(saved, path.join(folder, 'pet.aseprite'));
    await shown;
    times.push(performance.now() - start);
    await page.waitForTimeout(300);
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(`a save of pet.aseprite to every tile showing it: median ${median.toFixed(1)} ms over ${saves} saves`);
  console.log(`min ${times[0].toFixed(1)} ms, max ${times[times.length - 1].toFixed(1)} ms`);
} finally {
  await studio.close();
  await browser.close();
}
