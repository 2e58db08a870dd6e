// The page's template and packing: the author text as petkit author sets
// it, pet.ZRV as petpack makes it, and closing the studio.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { statSync } from 'node:fs';
import path from 'node:path';
import { ask, programs, read, run, studioForEachTest } from './support.mjs';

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
  assert.match(await message.textContent(), new RegExp(String(statSync(path.join(folder, 'pet.ZRV')).size)));
  assert.ok(await page.locator('#pack-warnings').isHidden());

  await page.click('#close');
  await page.locator('#closed').waitFor();
  assert.ok(await page.locator('#pack').isHidden());
  assert.deepEqual(await studio.studio.exited, { code: 0, signal: null });
});
