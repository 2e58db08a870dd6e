// The studio's key stays with its page: it is in no cookie and in no
// address the browser keeps, and another server on 127.0.0.1, which a
// browser treats as the same site whatever its port, learns nothing of it
// when the same browser visits it.
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { test } from 'node:test';
import { studioForEachTest } from './support.mjs';

let studio;
studioForEachTest((opened) => {
  studio = opened;
});

// A server of someone else's on 127.0.0.1 that keeps every request's head.
async function otherServer() {
  const heads = [];
  const server = createServer((request, response) => {
    heads.push({ url: request.url, headers: request.headers });
    response.setHeader('Content-Type', 'text/html');
    response.end('<!doctype html><title>other</title><img src="/picture.png">');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    heads,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

test('the key leaves the address bar and no cookie holds it', async () => {
  const { page, studio: running } = studio;
  assert.equal(new URL(page.url()).hash, '');
  assert.ok(!page.url().includes(running.key));
  assert.deepEqual(await page.context().cookies(), []);
});

test('another server on 127.0.0.1 visited by the same browser receives no key', async () => {
  const { page, studio: running } = studio;
  const other = await otherServer();
  try {
    // In another tab, and from the studio's own page, as a link followed.
    const tab = await page.context().newPage();
    await tab.goto(`${other.origin}/in-another-tab`);
    await tab.close();
    await page.goto(`${other.origin}/from-the-studio`);
    assert.ok(other.heads.length >= 2, 'the other server was visited');
    for (const head of other.heads) {
      assert.ok(!JSON.stringify(head).includes(running.key), `${head.url}: ${JSON.stringify(head.headers)}`);
    }
  } finally {
    await other.close();
  }
});

test('a page opened without the key says so', async () => {
  const { page, studio: running } = studio;
  const fresh = await page.context().newPage();
  await fresh.goto(`${running.origin}/`);
  await fresh.locator('#lost:not([hidden])').waitFor();
  assert.match(await fresh.textContent('#lost'), /key/);
  await fresh.close();
});
