// A browser that prefers Japanese gets the page in Japanese, and its switch
// gives the page and the folder's findings in English.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { ask, studioForEachTest } from './support.mjs';

let studio;
studioForEachTest((opened) => {
  studio = opened;
}, { locale: 'ja-JP' });

test('a Japanese browser gets the Japanese words, and the switch gives English', async () => {
  const { page } = studio;
  const japanese = await ask(studio.studio, '/api/words?lang=ja');
  const english = await ask(studio.studio, '/api/words?lang=en');
  const state = {
    ja: await ask(studio.studio, '/api/state?lang=ja'),
    en: await ask(studio.studio, '/api/state?lang=en'),
  };
  assert.match(japanese['page_pack'], /[\u3040-\u30ff]/);

  assert.equal(await page.getAttribute('html', 'lang'), 'ja');
  assert.equal(await page.textContent('#pack'), japanese['page_pack']);
  assert.equal(await page.textContent('#language'), japanese['page_language']);
  assert.equal(await page.textContent('[data-frame="0"] .findings li'), state.ja.frames[0].findings[0].text);
  assert.equal(await page.textContent('[data-template] .findings li'), state.ja.template.findings[0].text);
  assert.equal(await page.title(), japanese['page_title_of'].replace('{0}', 'pet'));

  await page.click('#language');
  await page.locator('html[lang="en"]').waitFor();
  await page.waitForFunction(
    (text) => document.querySelector('[data-frame="0"] .findings li').textContent === text,
    state.en.frames[0].findings[0].text,
  );
  assert.equal(await page.textContent('#pack'), english['page_pack']);
  assert.equal(await page.textContent('#language'), english['page_language']);
  assert.equal(await page.textContent('[data-row="front2"] h3'), english['page_row_front2']);
});
