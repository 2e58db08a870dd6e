// What the page says of the folder is what is so: the tab and the header
// name the pet's own folder, a tile says what petkit check says of its
// frame, the Background card shows the colour in effect, a folder without
// org.bin is told where it comes from, and no message names an option of
// the command line.
import assert from 'node:assert/strict';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { dropOn, frameNames, openStudio, png, programs, run, seeThroughPicture, studioForEachTest } from './support.mjs';

let studio;
studioForEachTest((opened) => {
  studio = opened;
});

// A studio of its own, on the sample changed by PREPARE(folder), for TRY.
async function withStudio(prepare, attempt) {
  const made = await openStudio(studio.context, prepare);
  try {
    await attempt(made);
  } finally {
    await made.close();
  }
}

test('the tab and the header name the folder, in either language', async () => {
  const { page } = studio;
  // The studio was started on the folder's full path, which ends in "pet".
  assert.equal(await page.title(), 'pet — petkit studio');
  assert.equal(await page.textContent('#folder'), 'pet');
  await page.click('#language');
  await page.waitForFunction(() => document.documentElement.lang === 'ja');
  assert.equal(await page.title(), 'pet — petkit スタジオ');
});

test("a frame whose palette entry 0 is not the others' says on its tile what check says", async () => {
  await withStudio(
    (folder) => {
      // f03.bmp's entry 0 (blue, green, red after the headers) made #563412.
      const file = path.join(folder, 'f03.bmp');
      const bytes = readFileSync(file);
      bytes.set([0x12, 0x34, 0x56], 54);
      writeFileSync(file, bytes);
    },
    async ({ page, folder }) => {
      const checked = run(programs.petkit, ['check'], { cwd: folder }).toString();
      const said = checked.match(/^ {5}(the background .*)$/m);
      assert.ok(said, checked);
      const note = page.locator('[data-frame="2"] .note');
      assert.equal(await note.textContent(), said[1]);
      assert.ok(await note.isVisible());
      // The others have no note.
      assert.equal(await page.locator('.tile .note:not([hidden])').count(), 1);
    },
  );
});

test('after the colour is chosen in the prompt, the Background card shows it', async () => {
  // A new pet, with no background of its own: the page asks for the colour.
  await withStudio(
    (folder) => {
      for (const name of frameNames) {
        rmSync(path.join(folder, name));
      }
    },
    async ({ page }) => {
      assert.equal(await page.textContent('#background-in-use'), 'None chosen yet');
      await dropOn(page, [{ name: 'f01.png', bytes: seeThroughPicture(3) }], '[data-frame="0"]');
      await page.locator('#transparency').waitFor();
      await page.fill('#transparency-colour', '#102030');
      await page.click('#transparency-apply');
      await page.locator('#undo-count', { hasText: '(1)' }).waitFor();
      await page.locator('#background-in-use', { hasText: '#102030' }).waitFor();
      assert.equal(await page.textContent('#background-in-use'), 'In use: #102030');
      assert.equal(await page.inputValue('#background'), '#102030');
    },
  );
});

test('the sample shows its own background in the card', async () => {
  const { page } = studio;
  assert.equal(await page.textContent('#background-in-use'), 'In use: #ffffff');
  assert.equal(await page.inputValue('#background'), '#ffffff');
});

test('a folder without org.bin says once, in one line, where it comes from', async () => {
  await withStudio(
    (folder) => rmSync(path.join(folder, 'org.bin')),
    async ({ page }) => {
      const card = page.locator('[data-template]');
      assert.equal(await card.getAttribute('data-verdict'), 'missing');
      assert.deepEqual(await card.locator('.findings li').allTextContents(), [
        'There is no org.bin here yet: it comes with the pet program; put it in this folder, beside the frames.',
      ]);
      assert.doesNotMatch(await card.textContent(), /missing/i);
    },
  );
});

test('a GIF of more colours than one holds is refused in words of the page, naming no option', async () => {
  const { page } = studio;
  // The first frames of the front and the right, shown side by side in
  // one frame of the GIF, of 200 colours each, none shared: 400 together.
  const many = (seed) => png(64, 64, (x, y) => [(y * 64 + x) % 200, seed * 100, 50]);
  await dropOn(page, [{ name: 'f01.png', bytes: many(1) }], '[data-frame="0"]');
  await page.locator('[data-frame="0"] .message[data-outcome="done"]').waitFor();
  await dropOn(page, [{ name: 'r01.png', bytes: many(2) }], '[data-frame="4"]');
  await page.locator('[data-frame="4"] .message[data-outcome="done"]').waitFor();
  await page.selectOption('#animation-format', 'gif');
  await page.click('#save-animation');
  const refused = page.locator('#status li[data-outcome="refused"]');
  await refused.waitFor();
  const text = await refused.textContent();
  assert.match(text, /Directions shown/);
  assert.doesNotMatch(text, /--[a-z]/);
});
