// The page's template and packing: the author text as petkit author sets
// it, pet.ZRV as petpack makes it, a pack undone, one that fails, and
// closing the studio.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { execFileSync } from 'node:child_process';
import { rmSync, statSync } from 'node:fs';
import path from 'node:path';
import { ask, dropOn, framePicture, programs, read, run, studioForEachTest } from './support.mjs';

let studio;
studioForEachTest((opened) => {
  studio = opened;
});

test('the author text saved writes org.bin as petkit author --set does; one without Shift_JIS is refused', async () => {
  const { page, folder, copy } = studio;
  const text = 'ペット作者 2';
  await page.fill('#author', text);
  await page.click('#author-save');
  await page.locator('#author-message[data-outcome="done"]').waitFor();
  run(programs.petkit, ['author', '--set', text, copy]);
  assert.deepEqual(read(folder, 'org.bin'), read(copy, 'org.bin'));
  assert.equal((await ask(studio.studio, '/api/state')).template.author, text);
  assert.equal(await page.inputValue('#author'), text);

  await page.fill('#author', 'pet 😀');
  await page.press('#author', 'Enter');
  await page.locator('#author-message[data-outcome="refused"]').waitFor();
  assert.match(await page.textContent('#author-message'), /😀/);
  assert.deepEqual(read(folder, 'org.bin'), read(copy, 'org.bin'));
  // The refused text stays in the field, for the user to mend.
  assert.equal(await page.inputValue('#author'), 'pet 😀');
});

test('Pack writes the pet.ZRV that petpack makes; Close ends the studio', async () => {
  const { page, folder, copy } = studio;
  await page.click('#pack');
  const message = page.locator('#pack-message[data-outcome="done"]');
  await message.waitFor();
  run(programs.petpack, [], { cwd: copy });
  assert.deepEqual(read(folder, 'pet.ZRV'), read(copy, 'pet.ZRV'));
  // The page groups the digits of a byte count: 41,240.
  const size = String(statSync(path.join(folder, 'pet.ZRV')).size).replace(/\B(?=(\d{3})+$)/g, ',');
  assert.match(await message.textContent(), new RegExp(`\\b${size}\\b`));
  assert.ok(await page.locator('#pack-warnings').isHidden());

  await page.click('#close');
  await page.locator('#closed').waitFor();
  assert.ok(await page.locator('#pack').isHidden());
  assert.deepEqual(await studio.studio.exited, { code: 0, signal: null });
});

test('Undo after two packs puts back the pet the second replaced, and says so', async () => {
  const { page, folder } = studio;
  await page.click('#pack');
  await page.locator('#pack-message[data-outcome="done"]').waitFor();
  const first = read(folder, 'pet.ZRV');
  await dropOn(page, [{ name: 'new.png', bytes: framePicture(5) }], '[data-frame="0"]');
  await page.locator('[data-frame="0"] .message[data-outcome="done"]').waitFor();
  await page.click('#pack');
  await page.locator('#undo-count', { hasText: '(3)' }).waitFor();
  assert.notDeepEqual(read(folder, 'pet.ZRV'), first);
  assert.match(await page.textContent('#undo-next'), /pack of pet.ZRV at \d\d:\d\d/);

  await page.click('#undo');
  await page.locator('#status li', { hasText: /^pet\.ZRV is back as it was before the pack of pet.ZRV at \d\d:\d\d$/ }).waitFor();
  assert.deepEqual(read(folder, 'pet.ZRV'), first);
  await page.locator('#undo-count', { hasText: '(2)' }).waitFor();
});

test("a pack that fails names the file in the page's words, with petpack's own message beside", async () => {
  const { page, folder, copy } = studio;
  rmSync(path.join(folder, 'f01.bmp'));
  rmSync(path.join(copy, 'f01.bmp'));
  await page.locator('[data-frame="0"][data-verdict="missing"]').waitFor();
  await page.click('#pack');
  await page.locator('#pack-message[data-outcome="failed"]', { hasText: 'f01.bmp is missing' }).waitFor();
  // petpack writes its messages in Shift_JIS, as the pet program's users read them.
  let said = Buffer.alloc(0);
  try {
    execFileSync(programs.petpack, [], { cwd: copy, stdio: 'pipe' });
  } catch (error) {
    said = Buffer.concat([error.stdout, error.stderr]);
  }
  const petpack = new TextDecoder('shift_jis').decode(said).trim();
  assert.ok(petpack.length > 0);
  assert.equal(await page.textContent('#pack-petpack-text'), petpack);
  assert.ok(await page.locator('#pack-petpack').isVisible());
  assert.throws(() => read(folder, 'pet.ZRV'), { code: 'ENOENT' });
});
