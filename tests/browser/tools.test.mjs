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
  assert.deepEqual(readFileSync(await download.path()), readFileSync(expected));
});
