// The studio's page: the time from a picture dropped on a tile to the tile
// showing it, and the requests one change costs the page. Runs the built
// petkit and Debian's Chromium as the browser tests do.
// Usage: node bench/studio.mjs [RUNS]   (default 30)
import { framePicture, openBrowser, openStudio } from '../tests/browser/support.mjs';

const runs = Number(process.argv[2] || 30);
const browser = await openBrowser();
const studio = await openStudio(browser.context);
try {
  const { page } = studio;
  const requests = [];
  page.on('request', (request) => {
    if (!request.url().startsWith('blob:')) {
      requests.push(new URL(request.url()).pathname);
    }
  });
  const times = [];
  let counted = null;
  for (let run = 0; run < runs; run += 1) {
    const frame = run % 20;
    const picture = framePicture(run + 1).toString('base64');
    requests.length = 0;
    const took = await page.evaluate(
      async ({ frame, picture }) => {
        const tile = document.querySelector(`[data-frame="${frame}"]`);
        const image = tile.querySelector('img.frame-picture');
        const old = image.getAttribute('src');
        const bytes = Uint8Array.from(atob(picture), (c) => c.charCodeAt(0));
        const data = new DataTransfer();
        data.items.add(new File([bytes], 'new.png', { type: 'image/png' }));
        const start = performance.now();
        tile.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));
        await new Promise((resolve) => {
          const look = () => (image.getAttribute('src') !== old ? resolve() : requestAnimationFrame(look));
          look();
        });
        await image.decode();
        return performance.now() - start;
      },
      { frame, picture },
    );
    times.push(took);
    // Let the page settle (its poll of the marker may follow) before counting.
    await page.waitForTimeout(500);
    if (counted === null) {
      counted = requests.filter((path) => path !== '/api/marker');
    }
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(`drop on a tile to the tile showing it: median ${median.toFixed(1)} ms over ${runs} drops`);
  console.log(`min ${times[0].toFixed(1)} ms, max ${times[times.length - 1].toFixed(1)} ms`);
  console.log(`requests of one change (the marker's polls aside): ${counted.length}: ${counted.join(' ')}`);
} finally {
  await studio.close();
  await browser.close();
}
