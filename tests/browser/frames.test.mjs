// The page's frames: what it shows of the sample, pictures given to a tile,
// to the page by their names or as a sheet, changes made outside the page,
// the preview, and Undo.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { copyFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { test } from 'node:test';
import {
  dropOn,
  frameNames,
  framePicture,
  ask,
  png,
  programs,
  read,
  rows,
  run,
  studioForEachTest,
  writePicture,
} from './support.mjs';

let studio;
studioForEachTest((opened) => {
  studio = opened;
});

// The colours of a tile's picture at some points, as the page drew it.
function coloursOf(page, frame, points) {
  return page.locator(`[data-frame="${frame}"] img.frame-picture`).evaluate(async (image, at) => {
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return at.map(([x, y]) => [...context.getImageData(x, y, 1, 1).data.slice(0, 3)]);
  }, points);
}

function srcOf(page, frame) {
  return page.locator(`[data-frame="${frame}"] img.frame-picture`).getAttribute('src');
}

test('the sample shows twenty good frames in order, a good template and its author text', async () => {
  const { page, errors, copy } = studio;
  const tiles = await page.$$eval('[data-frame]', (elements) =>
    elements.map((tile) => {
      const image = tile.querySelector('img.frame-picture');
      return {
        frame: tile.dataset.frame,
        row: tile.closest('[data-row]').dataset.row,
        verdict: tile.dataset.verdict,
        name: tile.querySelector('.name').textContent,
        inputs: tile.querySelectorAll('input[type="file"]').length,
        findings: tile.querySelectorAll('.findings li').length,
        picture: [image.naturalWidth, image.getBoundingClientRect().width >= 128],
        pixelated: getComputedStyle(image).imageRendering,
      };
    }),
  );
  assert.deepEqual(
    tiles,
    frameNames.map((name, frame) => ({
      frame: String(frame),
      row: rows[Math.floor(frame / 4)],
      verdict: 'ok',
      name,
      inputs: 1,
      findings: 1,
      picture: [64, true],
      pixelated: 'pixelated',
    })),
  );
  assert.equal(await page.getAttribute('[data-template]', 'data-verdict'), 'ok');
  const author = run(programs.petkit, ['author', copy]).toString().match(/"(.*)"/)[1];
  assert.equal(await page.inputValue('#author'), author);
  assert.deepEqual(await page.$$eval('[data-preview]', (cells) => cells.map((cell) => cell.dataset.preview)), rows);
  assert.ok(await page.isDisabled('#undo'));
  assert.deepEqual(errors, []);
});

test('a 24-bit PNG on a tile changes the tile and the file, and Undo brings the file back', async () => {
  const { page, folder, work } = studio;
  const picture = writePicture(work, 'new.png', framePicture(3));
  const before = read(folder, 'r02.bmp');
  const shown = await srcOf(page, 5);

  await page.setInputFiles('[data-frame="5"] input[type="file"]', picture);
  await page.locator('[data-frame="5"] .message[data-outcome="done"]').waitFor();
  const expected = path.join(work, 'expected.bmp');
  run(programs.petkit, ['frame', picture, '-o', expected]);
  assert.deepEqual(read(folder, 'r02.bmp'), read(work, 'expected.bmp'));
  assert.notDeepEqual(read(folder, 'r02.bmp'), before);
  await page.waitForFunction((old) => document.querySelector('[data-frame="5"] img.frame-picture').src !== old, shown);
  // The success names the picture given and the frame it became.
  assert.match(await page.textContent('[data-frame="5"] .message'), /^new\.png .*r02\.bmp/);
  assert.deepEqual(
    await coloursOf(page, 5, [
      [10, 3],
      [40, 5],
      [5, 40],
      [50, 45],
    ]),
    [
      [230, 57, 70],
      [29, 53, 87],
      [69, 123, 157],
      [241, 250, 238],
    ],
  );
  assert.equal(await page.getAttribute('[data-frame="5"]', 'data-verdict'), 'ok');

  await page.click('#undo');
  await page.locator('#status li[data-outcome="done"]', { hasText: 'r02.bmp' }).waitFor();
  assert.deepEqual(read(folder, 'r02.bmp'), before);
  await page.locator('#undo:disabled').waitFor();
});

test('a 32×32 picture dropped on a tile is refused there, and the file stays as it was', async () => {
  const { page, folder, work } = studio;
  const bytes = png(32, 32, (x, y) => [x * 8, y * 8, 90]);
  writePicture(work, 'small.png', bytes);
  const before = read(folder, 'f03.bmp');

  await dropOn(page, [{ name: 'small.png', bytes }], '[data-frame="2"]');
  const message = page.locator('[data-frame="2"] .message[data-outcome="refused"]');
  await message.waitFor();
  // The same words as petkit frame's refusal of the same picture.
  let refusal = '';
  try {
    execFileSync(programs.petkit, ['frame', 'small.png', '-o', 'small.bmp'], { cwd: work, stdio: 'pipe' });
  } catch (error) {
    refusal = error.stderr.toString().trim();
  }
  assert.ok(refusal.startsWith('small.png '), refusal);
  assert.equal(await message.textContent(), refusal);
  assert.deepEqual(read(folder, 'f03.bmp'), before);
  // The tile says so, not OK, while its old picture stays in sight.
  const tile = page.locator('[data-frame="2"]');
  assert.equal(await tile.getAttribute('data-refused'), refusal);
  assert.equal(await tile.locator('.verdict').textContent(), 'Not taken');
  assert.ok(await tile.locator('img.frame-picture').isVisible());
  assert.ok(await page.isDisabled('#undo'));

  // Until the frame changes: a good picture there takes the mark away.
  await dropOn(page, [{ name: 'good.png', bytes: framePicture(2) }], '[data-frame="2"]');
  await page.locator('[data-frame="2"] .message[data-outcome="done"]').waitFor();
  await page.locator('[data-frame="2"]:not([data-refused])').waitFor();
  assert.equal(await tile.locator('.verdict').textContent(), 'OK');
});

test('twenty named pictures dropped at once each go to their frame, one step of undo; a name of none is refused', async () => {
  const { page, folder, work, copy } = studio;
  const pictures = path.join(work, 'pictures');
  mkdirSync(pictures);
  const items = frameNames.map((name, frame) => {
    const stem = name.replace('.bmp', '');
    const bytes = framePicture(frame + 1);
    writePicture(pictures, `${stem}.png`, bytes);
    return { name: `${stem}.png`, bytes };
  });
  run(programs.petkit, ['frame', ...items.map((item) => path.join(pictures, item.name))]);
  items.push({ name: 'cat.png', bytes: framePicture(99) });

  await dropOn(page, items);
  const lines = page.locator('#status > ul > li');
  await lines.nth(20).waitFor();
  assert.equal(await page.locator('#status > ul > li[data-outcome="done"]').count(), 20);
  const refused = page.locator('#status > ul > li[data-outcome="refused"]');
  assert.equal(await refused.count(), 1);
  assert.match(await refused.textContent(), /cat\.png/);
  for (const name of frameNames) {
    assert.deepEqual(read(folder, name), read(pictures, name), name);
  }
  // One drop is one step of undo, and says what it takes back.
  await page.locator('#undo-count', { hasText: '(1)' }).waitFor();
  const next = (await ask(studio.studio, '/api/state')).undo_next.text;
  assert.equal(await page.getAttribute('#undo', 'title'), next);
  assert.equal(await page.textContent('#undo-next'), next);
  assert.equal(await page.getAttribute('#undo', 'aria-describedby'), 'undo-next');
  await page.click('#undo');
  await page.locator('#undo:disabled').waitFor();
  for (const name of frameNames) {
    assert.deepEqual(read(folder, name), read(copy, name), name);
  }
});

test('one picture dropped on the page that is no sheet goes by its name, or is refused as both', async () => {
  const { page, folder, work } = studio;
  const bytes = framePicture(7);
  const picture = writePicture(work, 'b02.png', bytes);
  run(programs.petkit, ['frame', picture]);
  await dropOn(page, [{ name: 'b02.png', bytes }]);
  await page.locator('#status li[data-outcome="done"]', { hasText: 'b02.bmp' }).waitFor();
  assert.deepEqual(read(folder, 'b02.bmp'), read(work, 'b02.bmp'));

  const before = frameNames.map((name) => read(folder, name));
  await dropOn(page, [{ name: 'dog.png', bytes }]);
  const refused = page.locator('#status > ul > li[data-outcome="refused"]');
  await refused.nth(1).waitFor();
  assert.match(await refused.nth(0).textContent(), /^dog\.png /);
  assert.match(await refused.nth(1).locator('li').first().textContent(), /^dog\.png /);
  assert.deepEqual(
    frameNames.map((name) => read(folder, name)),
    before,
  );
});

test('a sheet dropped on the page or a tile asks first, names what it replaces, and fills all twenty', async () => {
  const { page, folder, work, copy } = studio;
  // A grid of 5 frames across and 4 down, as drawing programs lay out
  // twenty, each cell its own colours.
  const bytes = png(320, 256, (x, y) => {
    const cell = Math.floor(y / 64) * 5 + Math.floor(x / 64);
    return (x + y) % 16 < 3 ? [cell * 12, 255 - cell * 12, 60] : [250, 240 - cell * 5, cell * 11];
  });
  const sheet = writePicture(work, 'sheet.png', bytes);
  run(programs.petkit, ['split', sheet, copy, '--force']);
  const before = frameNames.map((name) => read(folder, name));
  const drop = async (target) => {
    await dropOn(page, [{ name: 'sheet.png', bytes }], target);
    await page.locator('#confirm-dialog[open]').waitFor();
  };

  await drop();
  assert.deepEqual(await page.$$eval('#confirm-replaces li', (names) => names.map((name) => name.textContent)), frameNames);
  await page.click('#confirm-no');
  await page.locator('#confirm-dialog').waitFor({ state: 'hidden' });
  assert.deepEqual(
    frameNames.map((name) => read(folder, name)),
    before,
  );

  // A sheet dropped on a tile is still a sheet.
  await drop('[data-frame="7"]');
  await page.click('#confirm-yes');
  await page.locator('#status li[data-outcome="done"]').waitFor();
  for (const name of frameNames) {
    assert.deepEqual(read(folder, name), read(copy, name), name);
  }
});

test('the preview moves on, at the size chosen, and shows a frame broken outside the page crossed out', async () => {
  const { page, folder } = studio;
  const seen = await page.evaluate(
    () =>
      new Promise((resolve) => {
        const cell = document.querySelector('[data-preview="front"]');
        const steps = new Set();
        const sources = new Set();
        const look = setInterval(() => {
          steps.add(cell.dataset.step);
          sources.add(cell.querySelector('img').src);
        }, 40);
        setTimeout(() => {
          clearInterval(look);
          resolve({ steps: steps.size, sources: sources.size });
        }, 1600);
      }),
  );
  assert.ok(seen.steps >= 3, `steps seen: ${seen.steps}`);
  assert.ok(seen.sources >= 3, `pictures seen: ${seen.sources}`);

  await page.locator('#size').fill('3');
  assert.equal(
    await page.locator('[data-preview="back"] .picture img').evaluate((image) => image.getBoundingClientRect().width),
    192,
  );

  // The user saves f02.bmp again, badly, in another program.
  writeFileSync(path.join(folder, 'f02.bmp'), 'not a bitmap');
  await page.locator('[data-frame="1"][data-verdict="bad"]').waitFor();
  await page.waitForFunction(() => {
    const cell = document.querySelector('[data-preview="front"]');
    return cell.dataset.step === '1' && cell.dataset.verdict === 'bad' && cell.querySelector('img').hidden;
  });
  assert.ok((await page.locator('[data-frame="1"] .findings li').count()) >= 1);
  // And then well.
  copyFileSync(path.join(folder, 'f01.bmp'), path.join(folder, 'f02.bmp'));
  await page.locator('[data-frame="1"][data-verdict="ok"]').waitFor();
});
