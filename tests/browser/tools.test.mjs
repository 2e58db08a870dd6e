// What the page does beyond a drawing program: a direction mirrored, the
// onion skin, one palette for the frames, and the animation saved, each as
// petkit's own command does it.
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { dropOn, frameNames, framePicture, programs, read, run, studioForEachTest } from './support.mjs';

let studio;
studioForEachTest((opened) => {
  studio = opened;
});

function sameFrames(folder, copy) {
  for (const name of frameNames) {
    assert.deepEqual(read(folder, name), read(copy, name), name);
  }
}

test('the left row made from the right one, flipped, asks first and is one step of undo', async () => {
  const { page, folder, copy } = studio;
  run(programs.petkit, ['mirror', 'right', 'left', copy, '--force']);
  const mirror = page.locator('[data-row="left"] .mirror');
  assert.equal(await mirror.getAttribute('data-from'), 'right');
  assert.equal(await page.getAttribute('[data-row="right"] .mirror', 'data-from'), 'left');

  // Asked, and declined from the keyboard: nothing changes, and focus
  // comes back to the button.
  await mirror.focus();
  await page.keyboard.press('Enter');
  await page.locator('#confirm-dialog[open]').waitFor();
  assert.equal(await page.evaluate(() => document.activeElement.id), 'confirm-no');
  assert.deepEqual(
    await page.$$eval('#confirm-replaces li', (names) => names.map((name) => name.textContent)),
    ['l01.bmp', 'l02.bmp', 'l03.bmp', 'l04.bmp'],
  );
  await page.keyboard.press('Escape');
  await page.locator('#confirm-dialog').waitFor({ state: 'hidden' });
  assert.equal(await page.evaluate(() => document.activeElement.className), 'mirror');
  assert.ok(await page.isDisabled('#undo'));

  await mirror.click();
  await page.click('#confirm-yes');
  await page.locator('#undo-count', { hasText: '(1)' }).waitFor();
  sameFrames(folder, copy);
});

test('the onion skin shows the frame before beneath each frame, and changes no file', async () => {
  const { page, folder, copy } = studio;
  const onion = (frame) => page.locator(`[data-frame="${frame}"] img.onion`);
  const picture = (frame) => page.getAttribute(`[data-frame="${frame}"] img.frame-picture`, 'src');
  assert.ok(await onion(1).isHidden());
  await page.check('#onion');
  assert.ok(await onion(1).isVisible());
  // Each frame over the one before it in its direction; the first over the last.
  assert.equal(await onion(1).getAttribute('src'), await picture(0));
  assert.equal(await onion(4).getAttribute('src'), await picture(7));
  await page.uncheck('#onion');
  assert.ok(await onion(1).isHidden());
  sameFrames(folder, copy);
});

test('one palette for frames that differ is the one petkit palette --unify gives', async () => {
  const { page, folder, copy, work } = studio;
  const bytes = framePicture(9);
  writeFileSync(path.join(work, 'new.png'), bytes);
  run(programs.petkit, ['frame', path.join(work, 'new.png'), '-o', path.join(copy, 'b03.bmp'), '--force']);
  run(programs.petkit, ['palette', '--unify', '--force', copy]);

  await dropOn(page, [{ name: 'new.png', bytes }], '[data-frame="14"]');
  await page.locator('[data-frame="14"] .message[data-outcome="done"]').waitFor();
  await page.click('#palette');
  await page.locator('#undo-count', { hasText: '(2)' }).waitFor();
  await page.locator('#status li[data-outcome="done"]').waitFor();
  sameFrames(folder, copy);
});

test('the animation saved is the preview as shown, as petkit animate writes it', async () => {
  const { page, copy, work } = studio;
  await page.locator('#speed').fill('6');
  await page.locator('#size').fill('3');
  await page.selectOption('#preview-row', 'right');
  assert.ok(await page.locator('[data-preview="front"]').isHidden());
  const expected = path.join(work, 'expected.gif');
  run(programs.petkit, ['animate', copy, '-o', expected, '--row', 'right', '--fps', '6', '--scale', '3']);

  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save-animation')]);
  assert.equal(download.suggestedFilename(), 'pet-right.gif');
  const saved = readFileSync(await download.path());
  assert.deepEqual(saved, readFileSync(expected));

  // Read back by the browser's own decoder: four frames of 1/6 s (17
  // hundredths, as GIF counts), looping, each the right-facing frame three
  // times its size, pixel for pixel.
  const decoded = await page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const decoder = new ImageDecoder({ data: bytes, type: 'image/gif' });
    await decoder.tracks.ready;
    const track = decoder.tracks.selectedTrack;
    const key = sessionStorage.getItem('petkit-studio-key');
    const frames = [];
    for (let index = 0; index < track.frameCount; index += 1) {
      const { image } = await decoder.decode({ frameIndex: index });
      const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
      canvas.getContext('2d').drawImage(image, 0, 0);
      const drawn = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      const response = await fetch(`/api/frame/${4 + index}.png`, { headers: { 'X-Studio-Key': key } });
      const frame = await createImageBitmap(await response.blob());
      const small = new OffscreenCanvas(64, 64);
      small.getContext('2d').drawImage(frame, 0, 0);
      const original = small.getContext('2d').getImageData(0, 0, 64, 64).data;
      let differing = 0;
      for (let y = 0; y < canvas.height; y += 1) {
        for (let x = 0; x < canvas.width; x += 1) {
          const at = (y * canvas.width + x) * 4;
          const from = (Math.floor(y / 3) * 64 + Math.floor(x / 3)) * 4;
          differing += [0, 1, 2, 3].some((c) => drawn[at + c] !== original[from + c]) ? 1 : 0;
        }
      }
      frames.push({ width: image.displayWidth, height: image.displayHeight, duration: image.duration, differing });
      image.close();
    }
    return { count: track.frameCount, loops: track.repetitionCount, frames };
  }, saved.toString('base64'));
  assert.deepEqual(decoded, {
    count: 4,
    loops: Infinity,
    frames: Array(4).fill({ width: 192, height: 192, duration: 170000, differing: 0 }),
  });
});
