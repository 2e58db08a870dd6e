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

// Every word a Japanese page shows is Japanese, at a desktop's width and a
// phone's, but for names: files, formats, colours, the sample's author
// text, petpack's own lines (marked lang="en"), and the programs.
test('a Japanese page shows no English words at 1280 and 375 pixels', async () => {
  const { page } = studio;
  const allowed = new Set([
    'petkit', 'petpack', 'org', 'bin', 'bmp', 'png', 'gif', 'json', 'zrv', 'apng', 'aseprite',
    'piskel', 'author', 'somebody', 'rrggbb', 'mb', 'kb', 'front', 'right', 'left', 'back',
    'front2', 'pet', 'http', 'ok', 'sample',
  ]);
  for (const width of [1280, 375]) {
    await page.setViewportSize({ width, height: 800 });
    const words = await page.evaluate(() => {
      const found = [];
      const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        const element = node.parentElement;
        if (!element || element.closest('[lang="en"], script, style, [hidden]')) continue;
        const style = getComputedStyle(element);
        if (style.display === 'none' || style.visibility === 'hidden') continue;
        if (element.getClientRects().length === 0) continue;
        for (const word of node.textContent.match(/[A-Za-z][A-Za-z0-9]*/g) ?? []) {
          found.push(word);
        }
      }
      return found;
    });
    const english = words.filter(
      (word) => !allowed.has(word.toLowerCase()) && !/^[a-z]\d\d$/i.test(word) && !/^[0-9a-f]{6}$/i.test(word),
    );
    assert.deepEqual(english, [], `at ${width} px`);
  }
});
