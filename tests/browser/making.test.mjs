// What drawing programs export, given to the page: pictures lying beside
// org.bin, see-through ones, a strip of one direction, an Aseprite sheet
// with its JSON, and an animated GIF made small. Each becomes the frames
// petkit's commands make of it.
import assert from 'node:assert/strict';
import { copyFileSync, existsSync, mkdirSync, rmSync, utimesSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  dropOn,
  framePicture,
  frameNames,
  openStudio,
  png,
  programs,
  read,
  run,
  seeThroughPicture,
  studioForEachTest,
} from './support.mjs';

let studio;
studioForEachTest((opened) => {
  studio = opened;
});

const stems = frameNames.map((name) => name.replace('.bmp', ''));

test('see-through pictures beside org.bin: one button, one question for the colour, one step of undo', async () => {
  // A new pet: org.bin and the pictures a drawing program saved, no frames.
  const made = await openStudio(studio.context, (folder) => {
    for (const [frame, stem] of stems.entries()) {
      rmSync(path.join(folder, `${stem}.bmp`));
      writeFileSync(path.join(folder, `${stem}.png`), seeThroughPicture(frame));
    }
  });
  try {
    const { page, folder, work } = made;
    const expected = path.join(work, 'expected');
    mkdirSync(expected);
    for (const [frame, stem] of stems.entries()) {
      writeFileSync(path.join(expected, `${stem}.png`), seeThroughPicture(frame));
    }
    run(programs.petkit, ['frame', '--background', '102030', ...stems.map((stem) => path.join(expected, `${stem}.png`))]);

    const makeAll = page.locator('#make-frames');
    assert.equal(await makeAll.textContent(), 'Make the frames from the 20 pictures in the folder');
    assert.equal(await page.getAttribute('[data-frame="0"]', 'data-source'), 'f01.png');
    assert.ok(await page.locator('[data-frame="0"] .remake').isVisible());

    // No frame can be made before the user has chosen a colour: one prompt
    // for all twenty, at the top.
    await makeAll.click();
    await page.locator('#transparency').waitFor();
    assert.match(await page.textContent('#transparency-ask'), /f01\.png.*f14\.png/);
    assert.equal(await page.locator('#transparency').count(), 1);
    assert.ok(frameNames.every((name) => !existsSync(path.join(folder, name))));

    await page.fill('#transparency-colour', '#102030');
    await page.click('#transparency-apply');
    await page.locator('#undo-count', { hasText: '(1)' }).waitFor();
    // The step of undo is kept before its files take their names: the
    // button goes once the page has seen them all.
    await page.locator('#make-frames').waitFor({ state: 'hidden' });
    for (const name of frameNames) {
      assert.deepEqual(read(folder, name), read(expected, name), name);
    }
    assert.ok(await page.locator('#transparency').isHidden());
    // Two clicks and a colour, and the pet is packed as petpack packs it.
    await page.click('#pack');
    await page.locator('#pack-message[data-outcome="done"]').waitFor();
    copyFileSync(path.join(folder, 'org.bin'), path.join(expected, 'org.bin'));
    run(programs.petpack, [], { cwd: expected });
    assert.deepEqual(read(folder, 'pet.ZRV'), read(expected, 'pet.ZRV'));

    // f01.png saved again: its tile offers to make the frame again, over
    // the colour chosen before, without asking.
    const again = seeThroughPicture(40);
    writeFileSync(path.join(folder, 'f01.png'), again);
    const later = new Date(Date.now() + 5000);
    utimesSync(path.join(folder, 'f01.png'), later, later);
    writeFileSync(path.join(expected, 'f01.png'), again);
    run(programs.petkit, ['frame', '--background', '102030', '--force', path.join(expected, 'f01.png')]);
    const remake = page.locator('[data-frame="0"] .remake');
    await remake.waitFor();
    assert.equal(await remake.textContent(), 'Make it from f01.png');
    await remake.click();
    await page.locator('#undo-count', { hasText: '(3)' }).waitFor();
    assert.deepEqual(read(folder, 'f01.bmp'), read(expected, 'f01.bmp'));
    assert.ok(await page.locator('#transparency').isHidden());

    for (const left of ['(2)', '(1)', '']) {
      await page.click('#undo');
      await page.locator('#undo-count', { hasText: left }).waitFor();
    }
    await page.locator('#undo:disabled').waitFor();
    assert.ok(frameNames.every((name) => !existsSync(path.join(folder, name))));
    assert.ok(!existsSync(path.join(folder, 'pet.ZRV')));
  } finally {
    await made.close();
  }
});

test('a strip dropped on its direction and an Aseprite sheet with its JSON become the frames petkit split makes', async () => {
  const { page, folder, work, copy } = studio;
  // Four frames side by side, for the right-facing direction.
  const strip = png(256, 64, (x, y) => [(x >> 6) * 60, y * 3, 200 - (x >> 6) * 40]);
  writeFileSync(path.join(work, 'walk.png'), strip);
  run(programs.petkit, ['split', path.join(work, 'walk.png'), copy, '--row', 'right', '--force']);

  await dropOn(page, [{ name: 'walk.png', bytes: strip }], '[data-row="right"] h3');
  await page.locator('#confirm-dialog[open]').waitFor();
  assert.deepEqual(
    await page.$$eval('#confirm-replaces li', (names) => names.map((name) => name.textContent)),
    ['r01.bmp', 'r02.bmp', 'r03.bmp', 'r04.bmp'],
  );
  await page.click('#confirm-yes');
  await page.locator('#undo-count', { hasText: '(1)' }).waitFor();
  for (const name of frameNames) {
    assert.deepEqual(read(folder, name), read(copy, name), name);
  }

  // Twenty frames in a grid of five by four, as the editor exported them,
  // with the JSON that says where each one is.
  const sheet = png(320, 256, (x, y) => [(x >> 6) * 50, (y >> 6) * 60, (x + y) % 7 < 2 ? 255 : 30]);
  const frames = Array.from({ length: 20 }, (_, n) => ({
    filename: `pet ${n}.aseprite`,
    frame: { x: (n % 5) * 64, y: Math.floor(n / 5) * 64, w: 64, h: 64 },
    duration: 100,
  }));
  const json = Buffer.from(
    JSON.stringify({ frames, meta: { app: 'https://www.aseprite.org/', image: 'pet.png', size: { w: 320, h: 256 } } }),
  );
  writeFileSync(path.join(work, 'pet.png'), sheet);
  writeFileSync(path.join(work, 'pet.json'), json);
  run(programs.petkit, ['split', path.join(work, 'pet.json'), copy, '--force']);

  await dropOn(page, [
    { name: 'pet.json', bytes: json },
    { name: 'pet.png', bytes: sheet },
  ]);
  await page.locator('#confirm-dialog[open]').waitFor();
  assert.equal(await page.locator('#confirm-replaces li').count(), 20);
  await page.click('#confirm-yes');
  await page.locator('#undo-count', { hasText: '(2)' }).waitFor();
  for (const name of frameNames) {
    assert.deepEqual(read(folder, name), read(copy, name), name);
  }
});

test('an animated GIF optimised by ImageMagick becomes twenty frames, each as the browser shows it', async () => {
  const { page, folder, work, copy, studio: running } = studio;
  // A figure walking over a checked ground and an eye that opens every
  // other frame; ImageMagick keeps of each frame only what changed, and has
  // the open eye put back what was there before it.
  const frames = Array.from({ length: 20 }, (_, k) =>
    png(64, 64, (x, y) => {
      const left = (k * 5) % 52;
      const top = 8 + ((k * 3) % 40);
      if (x >= left && x < left + 12 && y >= top && y < top + 12) {
        return x < left + 6 ? [150, 30, 30] : [30, 60, 200];
      }
      if (k % 2 && x >= 28 && x < 32 && y >= 2 && y < 6) {
        return [250, 120, 0];
      }
      return ((x >> 3) + (y >> 3)) % 2 ? [20, 30, 40] : [230, 230, 230];
    }),
  );
  const names = frames.map((bytes, k) => {
    writeFileSync(path.join(work, `walk${String(k).padStart(2, '0')}.png`), bytes);
    return `walk${String(k).padStart(2, '0')}.png`;
  });
  run('/usr/bin/convert', ['-delay', '10', ...names, '-layers', 'Optimize', 'walk.gif'], { cwd: work });
  const gif = read(work, 'walk.gif');

  await dropOn(page, [{ name: 'walk.gif', bytes: gif }]);
  await page.locator('#confirm-dialog[open]').waitFor();
  assert.equal(await page.locator('#confirm-replaces li').count(), 20);
  await page.click('#confirm-yes');
  await page.locator('#undo-count', { hasText: '(1)' }).waitFor();
  assert.equal(running.child.exitCode, null, 'the studio is still running');

  // Each frame the studio made, against the frame as the browser's own
  // decoder shows it, pixel for pixel.
  const differing = await page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const decoder = new ImageDecoder({ data: bytes, type: 'image/gif' });
    await decoder.tracks.ready;
    const key = sessionStorage.getItem('petkit-studio-key');
    const counts = [];
    for (let index = 0; index < decoder.tracks.selectedTrack.frameCount; index += 1) {
      const { image } = await decoder.decode({ frameIndex: index });
      const shown = new OffscreenCanvas(64, 64);
      shown.getContext('2d').drawImage(image, 0, 0);
      image.close();
      const response = await fetch(`/api/frame/${index}.png`, { headers: { 'X-Studio-Key': key } });
      const made = new OffscreenCanvas(64, 64);
      made.getContext('2d').drawImage(await createImageBitmap(await response.blob()), 0, 0);
      const a = shown.getContext('2d').getImageData(0, 0, 64, 64).data;
      const b = made.getContext('2d').getImageData(0, 0, 64, 64).data;
      counts.push(a.filter((value, at) => value !== b[at]).length);
    }
    return counts;
  }, gif.toString('base64'));
  assert.deepEqual(differing, Array(20).fill(0));
  run(programs.petkit, ['split', path.join(work, 'walk.gif'), copy, '--force']);
  for (const name of frameNames) {
    assert.deepEqual(read(folder, name), read(copy, name), name);
  }
});

test('a frame undone while the page asks for a colour stays undone once the colour is chosen', async () => {
  // A new pet, so that there is no background of its own to lay f02.png over.
  const made = await openStudio(studio.context, (folder) => {
    for (const name of frameNames) {
      rmSync(path.join(folder, name));
    }
    writeFileSync(path.join(folder, 'f01.png'), framePicture(1));
    writeFileSync(path.join(folder, 'f02.png'), seeThroughPicture(2));
  });
  try {
    const { page, folder, work } = made;
    const expected = path.join(work, 'expected');
    mkdirSync(expected);
    writeFileSync(path.join(expected, 'f02.png'), seeThroughPicture(2));
    run(programs.petkit, ['frame', '--background', '102030', path.join(expected, 'f02.png')]);

    await page.click('#make-frames');
    await page.locator('#transparency').waitFor();
    assert.equal(await page.textContent('#transparency-ask'), 
      "f02.png has pixels that are not opaque. Choose the colour to put behind them: it becomes the frame's background.",
    );
    await page.locator('#undo-count', { hasText: '(1)' }).waitFor();
    assert.ok(existsSync(path.join(folder, 'f01.bmp')));
    await page.click('#undo');
    await page.locator('#undo:disabled').waitFor();
    assert.ok(!existsSync(path.join(folder, 'f01.bmp')));

    await page.fill('#transparency-colour', '#102030');
    await page.click('#transparency-apply');
    await page.locator('#undo-count', { hasText: '(1)' }).waitFor();
    assert.deepEqual(read(folder, 'f02.bmp'), read(expected, 'f02.bmp'));
    assert.ok(!existsSync(path.join(folder, 'f01.bmp')));
  } finally {
    await made.close();
  }
});
