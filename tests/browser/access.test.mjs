// The page for every user: axe-core's rules in both languages, a keyboard
// alone, buttons a screen reader can tell apart, a preview that keeps still
// where the system asks for less motion, a phone, 400 % zoom, and the
// language chosen kept over a reload.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import { dropOn, frameNames, png, startStudio, studioForEachTest } from './support.mjs';

const rowNames = ['front', 'right', 'left', 'back', 'front 2'];

let studio;
studioForEachTest((opened) => {
  studio = opened;
});

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

async function violations(page) {
  // Evaluated as the test's own script: the page's policy lets no inline
  // script run, and it stays in force.
  await page.evaluate(axeSource);
  const found = await page.evaluate(async () => {
    // eslint-disable-next-line no-undef
    const results = await axe.run(document, { resultTypes: ['violations'] });
    return results.violations.map((violation) => ({
      id: violation.id,
      nodes: violation.nodes.map((node) => node.target.join(' ')),
    }));
  });
  return found;
}

// A second tab on the same studio, set up by SETUP before it loads.
async function anotherPage(setup) {
  const page = await studio.context.newPage();
  await setup(page);
  await page.goto(studio.studio.address);
  await page.locator('#studio[data-ready]').waitFor();
  return page;
}

test('axe-core finds no violation, in English or in Japanese, with a refusal shown, nor with a question open', async () => {
  const { page } = studio;
  assert.deepEqual(await violations(page), []);
  await dropOn(page, [{ name: 'small.png', bytes: png(32, 32, () => [1, 2, 3]) }], '[data-frame="3"]');
  await page.locator('[data-frame="3"][data-refused]').waitFor();
  assert.deepEqual(await violations(page), []);
  await page.click('[data-row="left"] .mirror');
  await page.locator('#confirm-dialog[open]').waitFor();
  assert.deepEqual(await violations(page), []);
  await page.click('#confirm-no');
  await page.click('#language');
  await page.locator('html[lang="ja"]').waitFor();
  assert.deepEqual(await violations(page), []);
});

test('each choose button is named by its frame, and skip links lead past the twenty tiles', async () => {
  const { page } = studio;
  const names = await page.$$eval('[data-frame] input[type="file"]', (inputs) =>
    inputs.map((input) => input.getAttribute('aria-label')),
  );
  assert.deepEqual(
    names,
    frameNames.map((name, frame) => `Choose a picture for ${name}, ${rowNames[Math.floor(frame / 4)]}, frame ${frame}`),
  );

  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Skip to the frames');
  await page.keyboard.press('Tab');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'Skip to packing');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.activeElement.id === 'pack');
  // And packs from there, the keyboard alone.
  await page.keyboard.press('Enter');
  await page.locator('#pack-message[data-outcome="done"]').waitFor();
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Space');
  await page.locator('#author-message[data-outcome="done"]').waitFor();
});

test('where the system asks for less motion the preview stands still, its frames side by side, until played', async () => {
  const page = await anotherPage((tab) => tab.emulateMedia({ reducedMotion: 'reduce' }));
  try {
    const play = page.locator('#preview-play');
    assert.equal(await play.getAttribute('aria-pressed'), 'false');
    const front = page.locator('[data-preview="front"]');
    assert.equal(await front.getAttribute('data-paused'), '');
    assert.equal(await front.locator('.strip img:visible').count(), 4);
    await page.waitForTimeout(600);
    assert.equal(await front.getAttribute('data-step'), '0');

    await play.click();
    assert.equal(await play.getAttribute('aria-pressed'), 'true');
    await page.locator('[data-preview="front"]:not([data-step="0"])').waitFor();
    assert.ok(await front.locator('.strip').isHidden());
  } finally {
    await page.close();
  }
});

test('on a phone and at 400 % zoom nothing sticks out, and Pack stays in view', async () => {
  const { page } = studio;
  const measure = () =>
    page.evaluate(() => {
      const outside = [];
      for (const tile of document.querySelectorAll('[data-frame]')) {
        const box = tile.getBoundingClientRect();
        const picture = tile.querySelector('img.frame-picture').getBoundingClientRect();
        if (picture.left < box.left || picture.right > box.right) {
          outside.push(tile.dataset.frame);
        }
      }
      const wrapped = [...document.querySelectorAll('.bar-actions button')]
        .filter((button) => button.getClientRects().length && button.getBoundingClientRect().height > 48)
        .map((button) => button.id);
      return {
        width: document.documentElement.scrollWidth,
        outside,
        wrapped,
      };
    });

  await page.setViewportSize({ width: 375, height: 800 });
  const phone = await measure();
  assert.deepEqual(phone, { width: 375, outside: [], wrapped: [] });
  // Half way down the tiles, Pack is in view.
  await page.locator('[data-frame="10"]').scrollIntoViewIfNeeded();
  assert.ok(await page.locator('#pack').isVisible());
  assert.ok(
    await page.evaluate(() => {
      const pack = document.querySelector('#pack').getBoundingClientRect();
      return pack.top >= 0 && pack.bottom <= window.innerHeight;
    }),
  );

  // 400 % of a 1280×800 window.
  await page.setViewportSize({ width: 320, height: 200 });
  const zoomed = await measure();
  assert.deepEqual(zoomed, { width: 320, outside: [], wrapped: [] });
});

test('the language chosen with the switch is kept over a reload and the next run on the folder', async () => {
  const { page, folder, context } = studio;
  await page.click('#language');
  await page.locator('html[lang="ja"]').waitFor();
  await page.reload();
  await page.locator('#studio[data-ready]').waitFor();
  assert.equal(await page.getAttribute('html', 'lang'), 'ja');

  // Another run is another address, whose page has nothing stored yet.
  await studio.studio.stop();
  const again = await startStudio(folder);
  const next = await context.newPage();
  try {
    await next.goto(again.address);
    await next.locator('#studio[data-ready]').waitFor();
    assert.equal(await next.getAttribute('html', 'lang'), 'ja');
    assert.match(await next.textContent('#pack'), /作成/);
  } finally {
    await next.close();
    await again.stop();
  }
});
