// A drawing program's own file is the pet: pet.aseprite beside org.bin is
// offered by Make the frames, each save is followed while #follow is on
// (whether the program renames a new file over it or rewrites it in place),
// and a .piskel chosen through #pictures is made into the frames once the
// confirmation says yes. Each becomes the frames petkit split makes of it.
import assert from 'node:assert/strict';
import { closeSync, ftruncateSync, openSync, renameSync, utimesSync, writeSync } from 'node:fs';
import path from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { test } from 'node:test';
import { ask, drawing, frameNames, openStudio, programs, read, run, studioForEachTest } from './support.mjs';

let studio;
studioForEachTest((opened) => {
  studio = opened;
});

// The frames petkit split makes of FILE, in the folder COPY.
function splitInto(file, copy) {
  run(programs.petkit, ['split', file, copy, '--force']);
}

// Waits until every frame on the disk is the one in COPY.
async function framesBecome(folder, copy) {
  const same = () => frameNames.every((name) => read(folder, name).equals(read(copy, name)));
  for (let waited = 0; !same(); waited += 20) {
    assert.ok(waited < 5000, 'the frames on the disk were not made again');
    await sleep(20);
  }
}

// The tiles' pictures as they are now.
function tilePictures(page) {
  return page.locator('[data-frame] img.frame-picture').evaluateAll((images) => images.map((image) => image.src));
}

// Waits until every tile shows a picture other than BEFORE's.
async function tilesChangeFrom(page, before) {
  await page.waitForFunction(
    (old) =>
      [...document.querySelectorAll('[data-frame] img.frame-picture')].every(
        (image, at) => image.src && image.src !== old[at],
      ),
    before,
  );
}

// An hour ago, as a file's time.
function anHourAgo() {
  return new Date(Date.now() - 3600 * 1000);
}

test('Make the frames offers pet.aseprite, saved after the frames, and makes them as one step named for it', async () => {
  const made = await openStudio(studio.context, (folder) => {
    for (const name of frameNames) {
      utimesSync(path.join(folder, name), anHourAgo(), anHourAgo());
    }
    drawing('aseprite', path.join(folder, 'pet.aseprite'), 1);
  });
  try {
    const { page, folder, copy } = made;
    splitInto(path.join(folder, 'pet.aseprite'), copy);
    const makeAll = page.locator('#make-frames');
    assert.equal(await makeAll.textContent(), 'Make the frames from pet.aseprite');
    assert.equal(await page.textContent('#drawing-note'), 'pet.aseprite was saved after the frames were made.');
    assert.equal(await page.isChecked('#follow'), false);
    const before = await tilePictures(page);
    await makeAll.click();
    await page.locator('#status li[data-outcome="done"]').waitFor();
    assert.equal(
      await page.textContent('#status li[data-outcome="done"]'),
      'wrote 20 frames from pet.aseprite, an Aseprite file of 20 frames',
    );
    await framesBecome(folder, copy);
    await tilesChangeFrom(page, before);
    await page.locator('#make-frames').waitFor({ state: 'hidden' });
    assert.equal(await page.textContent('#drawing-note'), 'The frames can be made from pet.aseprite.');
    assert.match(await page.textContent('#undo-next'), /^Undo takes back the frames made from pet\.aseprite at \d\d:\d\d$/);
    await page.locator('#undo-count', { hasText: '(1)' }).waitFor();
  } finally {
    await made.close();
  }
});

test('while #follow is on, a save renamed over pet.aseprite and one rewritten in place reach the disk and the tiles', async () => {
  const made = await openStudio(studio.context, (folder) => {
    const file = path.join(folder, 'pet.aseprite');
    drawing('aseprite', file, 1);
    utimesSync(file, anHourAgo(), anHourAgo());
  });
  try {
    const { page, folder, copy, work } = made;
    await page.locator('#drawing').waitFor();
    await page.check('#follow');
    for (let waited = 0; !(await ask(made.studio, '/api/state')).follow; waited += 20) {
      assert.ok(waited < 5000, 'following was not remembered');
      await sleep(20);
    }

    // Saved as most programs save: a new file renamed over the old one.
    let before = await tilePictures(page);
    const saved = path.join(work, 'saving.aseprite');
    drawing('aseprite', saved, 2);
    splitInto(saved, copy);
    renameSync(saved, path.join(folder, 'pet.aseprite'));
    await framesBecome(folder, copy);
    await tilesChangeFrom(page, before);
    await page.locator('#undo-count', { hasText: '(1)' }).waitFor();

    // Rewritten in place, in two writes a while apart: the half written
    // is never read, nor said to be refused.
    before = await tilePictures(page);
    drawing('aseprite', saved, 3);
    splitInto(saved, copy);
    const bytes = read(work, 'saving.aseprite');
    const half = Math.floor(bytes.length / 2);
    const descriptor = openSync(path.join(folder, 'pet.aseprite'), 'r+');
    try {
      ftruncateSync(descriptor, 0);
      writeSync(descriptor, bytes, 0, half, 0);
      await sleep(150);
      writeSync(descriptor, bytes, half, bytes.length - half, half);
    } finally {
      closeSync(descriptor);
    }
    await framesBecome(folder, copy);
    await tilesChangeFrom(page, before);
    await page.locator('#undo-count', { hasText: '(2)' }).waitFor();
    assert.equal(await page.locator('#status li[data-outcome="refused"]').count(), 0);
    assert.equal(
      await page.textContent('#status li[data-outcome="done"]'),
      'wrote 20 frames from pet.aseprite, an Aseprite file of 20 frames',
    );
    assert.equal(await page.isChecked('#follow'), true);
  } finally {
    await made.close();
  }
});

test('a .piskel chosen through #pictures becomes the frames once the confirmation says yes', async () => {
  const { page, folder, copy, work } = studio;
  const file = path.join(work, 'pet.piskel');
  drawing('piskel', file, 4);
  splitInto(file, copy);
  const before = await tilePictures(page);
  await page.setInputFiles('#pictures', file);
  await page.locator('#confirm-dialog[open]').waitFor();
  assert.equal(await page.locator('#confirm-replaces li').count(), 20);
  await page.click('#confirm-dialog .primary');
  await page.locator('#undo-count', { hasText: '(1)' }).waitFor();
  assert.match(await page.textContent('#status li[data-outcome="done"]'), /^wrote 20 frames from a Piskel file of 20 frames/);
  await framesBecome(folder, copy);
  await tilesChangeFrom(page, before);
});

test('a drawing that cannot be a pet is refused in one line that says what it holds, and nothing is written', async () => {
  const { page, folder, copy, work } = studio;
  const file = path.join(work, 'abcd.aseprite');
  drawing('aseprite', file, 5, 1, 32);
  await page.setInputFiles('#pictures', file);
  await page.locator('#status li[data-outcome="refused"]').waitFor();
  assert.deepEqual(await page.locator('#status > ul > li').allTextContents(), [
    'abcd.aseprite is 32×32 with 1 frame; a pet needs 20 frames of 64×64, or an exact enlargement',
  ]);
  for (const name of frameNames) {
    assert.deepEqual(read(folder, name), read(copy, name), name);
  }
  assert.equal(await page.locator('#undo').isDisabled(), true);
});
