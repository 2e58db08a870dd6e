// What one drop holds, judged file by file: what can be made is made, in one
// step of undo, and what cannot is named with its reason. An Aseprite JSON
// is paired with the picture of the name it gives, whatever folder it names;
// a hostile JSON is refused in a line and the studio goes on.
import assert from 'node:assert/strict';
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import {
  ask,
  dropOn,
  framePicture,
  frameNames,
  openStudio,
  png,
  programs,
  read,
  run,
  studioForEachTest,
  writePicture,
} from './support.mjs';

let studio;
studioForEachTest((opened) => {
  studio = opened;
});

const stems = frameNames.map((name) => name.replace('.bmp', ''));

// An Aseprite JSON of twenty frames in a 5×4 grid, tagged by TAGS, that
// names its picture IMAGE.
function asepriteJson(image, tags) {
  const frames = Array.from({ length: 20 }, (_, n) => ({
    filename: `pet ${n}.aseprite`,
    frame: { x: (n % 5) * 64, y: Math.floor(n / 5) * 64, w: 64, h: 64 },
    duration: 100,
  }));
  const frameTags = tags.map((name, at) => ({ name, from: at * 4, to: at * 4 + 3, direction: 'forward' }));
  return Buffer.from(JSON.stringify({ frames, meta: { app: 'https://www.aseprite.org/', image, frameTags } }));
}

const sheet = png(320, 256, (x, y) => [(x >> 6) * 50, (y >> 6) * 60, (x + y) % 7 < 2 ? 255 : 30]);

test('pictures and a JSON without its picture: the pictures are made, the JSON named, one step of undo', async () => {
  const { page, folder, work, copy } = studio;
  const pictures = path.join(work, 'pictures');
  mkdirSync(pictures);
  // One picture a direction.
  const items = stems
    .filter((_, frame) => frame % 4 === 0)
    .map((stem, row) => ({ name: `${stem}.png`, bytes: framePicture(row + 3) }));
  for (const { name, bytes } of items) {
    writePicture(pictures, name, bytes);
  }
  run(programs.petkit, ['frame', ...items.map((item) => path.join(pictures, item.name))]);

  await dropOn(page, [{ name: 'pet.json', bytes: asepriteJson('sheet.png', []) }, ...items]);
  await page.locator('#undo-count', { hasText: '(1)' }).waitFor();
  await page.locator('#status > ul > li').nth(items.length).waitFor();
  assert.equal(await page.locator('#status > ul > li[data-outcome="done"]').count(), items.length);
  const refused = page.locator('#status > ul > li[data-outcome="refused"]');
  assert.deepEqual(await refused.allTextContents(), [
    'pet.json names the picture sheet.png, which was not dropped with it: drop the two together.',
  ]);
  for (const { name } of items) {
    const frame = name.replace('.png', '.bmp');
    assert.deepEqual(read(folder, frame), read(pictures, frame), frame);
  }
  await page.click('#undo');
  await page.locator('#undo:disabled').waitFor();
  for (const name of frameNames) {
    assert.deepEqual(read(folder, name), read(copy, name), name);
  }
});

test('an Aseprite sheet whose JSON names its picture in a folder, and a picture beside it, in one drop', async () => {
  const { page, folder, work, copy } = studio;
  // Four directions of five tagged, in any case and in Japanese; f11.png
  // gives the fifth direction's first frame.
  const json = asepriteJson('C:\\Users\\me\\export\\pet.png', ['Front', 'RIGHT', '左', 'うしろ']);
  const f11 = framePicture(11);
  writeFileSync(path.join(work, 'pet.json'), json);
  writeFileSync(path.join(work, 'pet.png'), sheet);
  writeFileSync(path.join(work, 'f11.png'), f11);
  const said = run(programs.petkit, ['split', path.join(work, 'pet.json'), copy, '--force']).toString();
  run(programs.petkit, ['frame', path.join(work, 'f11.png'), '-o', path.join(copy, 'f11.bmp'), '--force']);
  const notes = said
    .split('\n')
    .slice(1)
    .filter(Boolean)
    .map((line) => line.trim());
  assert.equal(notes.length, 2);

  await dropOn(page, [
    { name: 'f11.png', bytes: f11 },
    { name: 'pet.json', bytes: json },
    { name: 'pet.png', bytes: sheet },
  ]);
  await page.locator('#confirm-dialog[open]').waitFor();
  assert.equal(await page.locator('#confirm-replaces li').count(), 16);
  await page.click('#confirm-yes');
  await page.locator('#undo-count', { hasText: '(1)' }).waitFor();
  const done = page.locator('#status > ul > li[data-outcome="done"]');
  await done.nth(1).waitFor();
  assert.match(await done.nth(0).textContent(), /^wrote 16 frames from an Aseprite sheet of 20 frames/);
  assert.deepEqual(await done.nth(0).locator('li').allTextContents(), notes);
  assert.match(await done.nth(1).textContent(), /^f11\.png /);
  for (const name of frameNames) {
    assert.deepEqual(read(folder, name), read(copy, name), name);
  }
});

test('a JSON nested 100,000 deep or of 2 MB is refused in a line, and the studio goes on', async () => {
  const { page } = studio;
  const deep = Buffer.from(`{"frames":${'['.repeat(100000)}${']'.repeat(100000)}}`);
  let keys = '{';
  for (let key = 0; keys.length < 2 * 1024 * 1024; key += 1) {
    keys += `"${key}":0,`;
  }
  const wide = Buffer.from(`${keys}"meta":{"image":"pet.png"}}`);
  const rows = [
    [deep, 'pet.json nests its JSON more than 8 levels deep, as no such file does'],
    [wide, 'pet.json is larger than 512 KB, more than such a file ever needs'],
  ];
  for (const [json, reason] of rows) {
    await dropOn(page, [
      { name: 'pet.json', bytes: json },
      { name: 'pet.png', bytes: sheet },
    ]);
    const refused = page.locator('#status > ul > li[data-outcome="refused"]', { hasText: reason });
    await refused.waitFor();
    assert.deepEqual(await refused.locator('li').allTextContents(), [reason]);
    assert.equal((await ask(studio.studio, '/api/state')).undo, 0);
  }
});

test('a black outline laid over black from the colour prompt keeps entry 0 for the see-through pixels', async () => {
  // A new pet, with no background of its own: the page asks for the colour.
  const made = await openStudio(studio.context, (folder) => {
    for (const name of frameNames) {
      rmSync(path.join(folder, name));
    }
  });
  try {
    const { page, folder, work } = made;
    const outlined = png(
      64,
      64,
      (x, y) => {
        const edge = Math.min(x, y, 63 - x, 63 - y);
        return edge < 8 ? [0, 0, 0, 0] : edge < 10 ? [0, 0, 0, 255] : [200, 120, 40, 255];
      },
      { alpha: true },
    );
    const expected = path.join(work, 'expected');
    mkdirSync(expected);
    writePicture(expected, 'f01.png', outlined);
    const said = run(programs.petkit, ['frame', '--background', '000000', path.join(expected, 'f01.png')]);
    assert.match(said.toString(), /take a palette entry of their own, not entry 0/);

    await dropOn(page, [{ name: 'f01.png', bytes: outlined }], '[data-frame="0"]');
    await page.locator('#transparency').waitFor();
    await page.fill('#transparency-colour', '#000000');
    await page.click('#transparency-apply');
    await page.locator('#undo-count', { hasText: '(1)' }).waitFor();
    assert.deepEqual(read(folder, 'f01.bmp'), read(expected, 'f01.bmp'));
    assert.match(
      await page.textContent('[data-frame="0"] .message'),
      /its pixels of the background's colour #000000 take a palette entry of their own, not entry 0/,
    );
  } finally {
    await made.close();
  }
});
