// What the browser tests share: the programs, a fresh sample folder, a
// studio in a process group of its own, a browser with a fresh profile, and
// pictures made here (PNG written with zlib and CRC-32).
import { execFileSync, spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { deflateSync } from 'node:zlib';
import { after, afterEach, before, beforeEach } from 'node:test';
import { chromium } from 'playwright-core';

const root = path.resolve(fileURLToPath(new URL('../..', import.meta.url)));

export const programs = {
  petkit: process.env.PETKIT || path.join(root, 'build', 'petkit'),
  petpack: process.env.PETPACK || path.join(root, 'build', 'petpack'),
  sample: process.env.PETPACK_SAMPLE || path.join(root, 'build', 'petpack_sample'),
  drawing: process.env.PETPACK_DRAWING || path.join(root, 'build', 'petpack_drawing'),
};

// The frame files in petpack's order: what a test compares, not what the
// page is told (the page learns them from the studio).
export const frameNames = ['f', 'r', 'l', 'b']
  .flatMap((row) => [1, 2, 3, 4].map((step) => `${row}0${step}.bmp`))
  .concat([1, 2, 3, 4].map((step) => `f1${step}.bmp`));

export const rows = ['front', 'right', 'left', 'back', 'front2'];

export function run(program, args, options = {}) {
  return execFileSync(program, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
}

// A temporary folder, removed by its remove().
export function scratch() {
  const folder = mkdtempSync(path.join(tmpdir(), 'petkit-studio-test-'));
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// The sample pet in a new folder DIR/NAME.
export function sampleFolder(dir, name = 'pet') {
  const folder = path.join(dir, name);
  mkdirSync(folder);
  run(programs.sample, [folder]);
  return folder;
}

// A drawing program's file at FILE, by the tests' own writers: KIND
// 'aseprite' or 'piskel', FRAMES opaque frames (twenty) of SIDE × SIDE (64)
// in a pattern of SEED's.
export function drawing(kind, file, seed, frames = 20, side = 64) {
  run(programs.drawing, [kind, file, String(seed), String(frames), String(side)]);
  return file;
}

export function read(folder, name) {
  return readFileSync(path.join(folder, name));
}

// Every studio started here, so that none outlives the test process, even
// one stopped by Ctrl-C or killed for taking too long.
const started = new Set();
function killStarted() {
  for (const child of started) {
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // already gone
    }
  }
}
process.on('exit', killStarted);
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.once(signal, () => {
    killStarted();
    process.kill(process.pid, signal);
  });
}

// `petkit studio --no-open FOLDER` in a process group of its own; resolves
// when it has printed its address.
export async function startStudio(folder) {
  const child = spawn(programs.petkit, ['studio', '--no-open', folder], {
    detached: true,
    // The studio's undo journal beside the folder, not in the user's home.
    env: { ...process.env, XDG_STATE_HOME: path.join(path.dirname(folder), 'state') },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  started.add(child);
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve({ code, signal })));
  let stderr = '';
  child.stderr.setEncoding('utf8');
  child.stderr.on('data', (text) => {
    stderr += text;
  });
  const stop = async () => {
    if (child.exitCode === null && child.signalCode === null) {
      try {
        process.kill(-child.pid, 'SIGTERM');
      } catch {
        // already gone
      }
      const timer = setTimeout(() => {
        try {
          process.kill(-child.pid, 'SIGKILL');
        } catch {
          // already gone
        }
      }, 3000);
      await exited;
      clearTimeout(timer);
    }
    started.delete(child);
  };
  try {
    const address = await new Promise((resolve, reject) => {
      let stdout = '';
      const timer = setTimeout(() => reject(new Error(`petkit studio printed no address: ${stderr}`)), 10000);
      child.stdout.setEncoding('utf8');
      child.stdout.on('data', (text) => {
        stdout += text;
        const newline = stdout.indexOf('\n');
        if (newline >= 0) {
          clearTimeout(timer);
          const found = stdout.slice(0, newline).match(/http:\/\/\S+/);
          if (found) {
            resolve(found[0]);
          } else {
            reject(new Error(`no address in petkit studio's first line: ${stdout.slice(0, newline)}`));
          }
        }
      });
      child.once('exit', () => reject(new Error(`petkit studio ended: ${stderr}`)));
    });
    const url = new URL(address);
    const key = new URLSearchParams(url.hash.slice(1)).get('key');
    return { child, address, origin: url.origin, key, exited, stop };
  } catch (error) {
    await stop();
    throw error;
  }
}

// A request of the tests' own to the studio, by its key.
export async function ask(studio, route) {
  const response = await fetch(studio.origin + route, { headers: { 'X-Studio-Key': studio.key } });
  return response.json();
}

export const chromiumArgs = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// Debian's chromium with a fresh profile in a temporary folder.
export async function openBrowser({ locale = 'en-GB' } = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'petkit-studio-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: chromiumArgs,
    locale,
    viewport: { width: 1280, height: 800 },
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A studio on a fresh sample folder, and a page of the browser open on it.
// Also keeps a copy of the sample, for the command-line tools to work on.
// PREPARE(folder, work) changes the folder before the studio starts.
export async function openStudio(context, prepare = () => {}) {
  const work = scratch();
  let studio = null;
  let page = null;
  const close = async () => {
    if (page) {
      await page.close().catch(() => {});
    }
    if (studio) {
      await studio.stop();
    }
    work.remove();
  };
  try {
    const folder = sampleFolder(work.folder, 'pet');
    const copy = sampleFolder(work.folder, 'copy');
    await prepare(folder, work.folder);
    studio = await startStudio(folder);
    page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => {
      if (message.type() === 'error') {
        errors.push(message.text());
      }
    });
    await page.goto(studio.address);
    await page.locator('#studio[data-ready]').waitFor();
    return { work: work.folder, folder, copy, studio, page, errors, context, close };
  } catch (error) {
    await close();
    throw error;
  }
}

// One browser for a test file and a fresh studio for each of its tests,
// handed to use() before each test.
export function studioForEachTest(use, browserOptions = {}) {
  let browser;
  let studio;
  before(async () => {
    browser = await openBrowser(browserOptions);
    browser.context.setDefaultTimeout(10000);
  });
  after(async () => {
    await browser?.close();
  });
  beforeEach(async () => {
    studio = await openStudio(browser.context);
    use(studio);
  });
  afterEach(async () => {
    await studio?.close();
    studio = null;
  });
}

// Pictures.

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) {
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  }
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) {
    c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
  }
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const tail = Buffer.alloc(4);
  tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, tail]);
}

// A PNG of WIDTH×HEIGHT whose pixel at (x, y) is colour(x, y): [r, g, b]
// as truecolour (colour type 2), or [r, g, b, a] with alpha (type 6).
export function png(width, height, colour, { alpha = false } = {}) {
  const channels = alpha ? 4 : 3;
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8; // bits per sample
  header[9] = alpha ? 6 : 2;
  const raw = Buffer.alloc(height * (1 + width * channels));
  for (let y = 0; y < height; y += 1) {
    const row = y * (1 + width * channels);
    raw[row] = 0; // no filter
    for (let x = 0; x < width; x += 1) {
      raw.set(colour(x, y).slice(0, channels), row + 1 + x * channels);
    }
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

// A 64×64 picture whose edge is see-through and whose middle is a square of
// a colour SEED sets.
export function seeThroughPicture(seed = 0) {
  return png(
    64,
    64,
    (x, y) => {
      const inside = x >= 16 && x < 48 && y >= 16 && y < 48;
      return inside ? [(seed * 29) % 256, 90, (seed * 53 + 30) % 256, 255] : [0, 0, 0, 0];
    },
    { alpha: true },
  );
}

// A 64×64 picture of several colours: four quadrants, a diagonal, and a
// band whose colour SEED sets, so that pictures with different seeds differ.
export function framePicture(seed = 0) {
  const quadrants = [
    [230, 57, 70],
    [29, 53, 87],
    [69, 123, 157],
    [241, 250, 238],
  ];
  return png(64, 64, (x, y) => {
    if (x === y) {
      return [20, 20, 20];
    }
    if (y >= 28 && y < 36) {
      return [(seed * 37) % 256, (seed * 91 + 40) % 256, (seed * 13 + 200) % 256];
    }
    return quadrants[(y < 32 ? 0 : 2) + (x < 32 ? 0 : 1)];
  });
}

export function writePicture(dir, name, bytes) {
  const file = path.join(dir, name);
  writeFileSync(file, bytes);
  return file;
}

// A drop of files made here on TARGET (the page outside the tiles by
// default), as a user drags them from a file manager.
export async function dropOn(page, files, target = '#studio') {
  const transfer = await page.evaluateHandle(
    (items) => {
      const data = new DataTransfer();
      for (const { name, base64, type } of items) {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        data.items.add(new File([bytes], name, { type }));
      }
      return data;
    },
    files.map(({ name, bytes }) => ({
      name,
      base64: Buffer.from(bytes).toString('base64'),
      type: name.endsWith('.json') ? 'application/json' : 'image/png',
    })),
  );
  await page.dispatchEvent(target, 'drop', { dataTransfer: transfer });
}
