// The game's web page in a real browser (Debian's Chromium, headless),
// served from 127.0.0.1: the start screen after the title, a whole game of
// three plates played with the mouse and the keyboard, the results with
// their rating, each picture compared with the desktop build's golden image
// (the same rasterizer and the same font outlines give the same pixels);
// the keyboard field's editing, composing and clipboard; the pointer hidden
// while the crosshair stands for it; HiDPI; and the page's own message when
// its files cannot be loaded. Nothing may appear on the page's console.
//
//   DAVIZO_WEB_DIR   the page's folder (default: build-web/ of the tree)
//   DAVIZO_GOLDEN    the golden images (default: tests/golden/)
//   DAVIZO_BUILD     the native build whose headless runner draws the desktop's pictures
//   DAVIZO_WEB_SCREENSHOT  if set, a screenshot of the page while playing goes there

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {GamePage, launch} from './lib/browser.mjs';
import {crop, readPng} from './lib/png.mjs';
import {serve} from './lib/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const webDir = process.env.DAVIZO_WEB_DIR ?? path.join(root, 'build-web');
const goldenDir = process.env.DAVIZO_GOLDEN ?? path.join(root, 'tests', 'golden');
const nativeBuild = process.env.DAVIZO_BUILD ?? path.join(root, 'build');

// The client area shows the 400 x 400 control cut to 398 x 398.
const golden = (name) => crop(readPng(path.join(goldenDir, name)), 398, 398);

let server, chromium;
before(async () => {
  server = await serve(webDir);
  chromium = await launch();
});
after(async () => {
  await chromium?.close();
  await server?.close();
});

describe('the page', () => {
  test('is titled as the window and shows its icon before the program starts', async () => {
    const game = await GamePage.open(chromium.browser, server.url('davizo.html'));
    assert.equal(await game.page.title(), 'davizo by Zorize');
    const icon = await game.page.$eval('link[rel="icon"]', (link) => link.href);
    assert.match(icon, /^data:image\/png;base64,|davizo\.png$/);
    await game.page.close();
    assert.deepEqual(game.problems, []);
  });

  test('says so in the page when WebAssembly is missing', async () => {
    const page = await chromium.browser.newPage();
    await page.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    await page.goto(server.url('davizo.html'), {waitUntil: 'load'});
    const status = await page.$eval('#davizo-status', (p) => (p.hidden ? '' : p.textContent));
    assert.match(status, /needs WebAssembly/);
    await page.close();
  });

  for (const blocked of ['davizo.wasm', 'davizo.js', 'fonts/serif-bold.ttf']) {
    test(`says so in the page when ${blocked} fails to load`, async () => {
      const page = await chromium.browser.newPage();
      await page.setRequestInterception(true);
      page.on('request', (request) =>
        request.url().endsWith(blocked) ? request.abort() : request.continue());
      await page.goto(server.url('davizo.html'), {waitUntil: 'load'});
      await page.waitForFunction(() => {
        const status = document.getElementById('davizo-status');
        return !status.hidden && /could not load/.test(status.textContent);
      }, {timeout: 10000});
      assert.equal(await page.$eval('#davizo-canvas', (c) => c.hidden), true);
      await page.close();
    });
  }

  test('shows only the error when the program fails to start', async () => {
    // The program with its stored player state damaged ("dOdU" no longer
    // reads so), as the desktop's test build has it: every file loads, and
    // the start fails inside the program.
    // The record's signature inside the window description the program
    // embeds (found by its first bytes: the module's data leaves out runs
    // of zeros), not the reader's own copy of the signature.
    const damaged = Buffer.from(fs.readFileSync(path.join(webDir, 'davizo.wasm')));
    const form = fs.readFileSync(path.join(nativeBuild, 'movie', 'TFORM1.bin'));
    const signature = damaged.indexOf(form.subarray(0, 64)) + form.indexOf('dOdU');
    assert.equal(damaged.toString('latin1', signature, signature + 4), 'dOdU',
      'the program does not embed the window description');
    damaged[signature + 1] = 'X'.charCodeAt(0);
    const page = await chromium.browser.newPage();
    await page.setRequestInterception(true);
    page.on('request', (request) => (request.url().endsWith('davizo.wasm')
      ? request.respond({status: 200, contentType: 'application/wasm', body: damaged})
      : request.continue()));
    await page.goto(server.url('davizo.html'), {waitUntil: 'load'});
    await page.waitForFunction(() => !document.getElementById('davizo-message').hidden,
      {timeout: 15000});
    // What the page shows is the error line, and nothing else.
    const shown = await page.$eval('#davizo', (main) => main.innerText.trim());
    assert.match(shown, /^Application Error: /);
    assert.equal(shown, await page.$eval('#davizo-message', (p) => p.textContent));
    assert.equal(await page.$eval('#davizo-status', (p) => p.hidden), true);
    assert.equal(await page.$eval('#davizo-canvas', (c) => c.hidden), true);
    await page.close();
  });
});

describe('a game in the page', () => {
  let game;
  before(async () => {
    game = await GamePage.open(chromium.browser, server.url('davizo.html'));
  });
  after(async () => {
    await game?.page.close();
  });

  test('the title ends on the start screen, as the desktop draws it', async () => {
    await game.firstPicture();
    const box = await game.canvasBox();
    assert.deepEqual([box.width, box.height], [398, 398]);
    assert.equal(await game.waitForPicture(golden('start-frame76.png'), {timeout: 15000}), 0);
    const first = await game.page.evaluate(
      () => performance.getEntriesByName('davizo-first-picture').map((e) => e.startTime));
    assert.equal(first.length, 1);
  });

  test('the prompt field edits, composes and copies like a field', async () => {
    await game.click(372.45, 319.5); // the start arrow
    await game.click(250, 140); // into the field
    const keyboard = game.page.keyboard;
    const copied = () => game.page.evaluate(() => window.davizoCopied);
    await game.page.evaluate(() => {
      window.addEventListener('copy', (event) => {
        window.davizoCopied = event.clipboardData.getData('text/plain');
      });
    });
    // Typed, edited with the keys, copied: what the copy event carries.
    await keyboard.type('123');
    await keyboard.press('Backspace');
    await keyboard.press('ArrowLeft');
    await keyboard.press('Delete'); // "1"
    await keyboard.down('Control');
    await keyboard.press('KeyA');
    await keyboard.press('KeyC');
    await keyboard.up('Control');
    await new Promise((resolve) => setTimeout(resolve, 100));
    assert.equal(await copied(), '1');
    // Deleted, then a count composed by an input method: it shows once.
    await keyboard.press('Backspace');
    const client = await game.page.createCDPSession();
    await client.send('Input.imeSetComposition', {text: '3', selectionStart: 1, selectionEnd: 1});
    await client.send('Input.insertText', {text: '3'});
    // The caret is solid for a while after typing and then blinks, and the
    // blue arrow moves on its own loop: the golden prompt is the count
    // typed at one moment of the arrow's loop, so the page is held against
    // the desktop's pictures of the count just typed at each moment of it,
    // the golden image the first of them.
    const typed = desktopPrompts();
    assert.equal(differing(typed[0], golden('prompt.png')), 0);
    assert.equal(await game.waitForAnyPicture(typed), 0, 'the count composed');
    // Pasted over a selection, by the browser's paste event.
    await keyboard.down('Control');
    await keyboard.press('KeyA');
    await keyboard.up('Control');
    await game.page.$eval('#davizo-keys', (keys) => {
      const data = new DataTransfer();
      data.setData('text/plain', '3');
      keys.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));
    });
    assert.equal(await game.waitForAnyPicture(typed), 0, 'the count pasted');
  });

  test('three plates fly, one is shot, and the results rate the aim', async () => {
    await game.click(440.85, 249.35); // the blue arrow
    // The crosshair stands for the pointer: the page hides it over the canvas.
    await game.page.waitForFunction(
      () => document.getElementById('davizo-canvas').style.cursor === 'none', {timeout: 5000});
    if (process.env.DAVIZO_WEB_SCREENSHOT) {
      await game.move(330, 200);
      await new Promise((resolve) => setTimeout(resolve, 900));
      await game.page.screenshot({path: process.env.DAVIZO_WEB_SCREENSHOT});
    }
    assert.ok(await shootAPlate(game), 'a plate was hit');
    // The other two fly by; the crosshair waits out of the scores' way, on
    // a whole pixel of the page (where a mouse can be) near (470, 140).
    const rest = await game.pixelNear(470, 140);
    await game.page.mouse.move(rest.pageX, rest.pageY);
    // The golden image is the screen's first tick: from there its title
    // cycles through colours, and the browser's plates, flying by their own
    // random numbers, reach it at another moment of the cycle. So the
    // results are compared with the desktop's pictures of the same screen
    // (the same hits and misses, the crosshair at the same point) over a
    // whole cycle, the first of them the golden image itself.
    const pictures = desktopResults(rest.stageX, rest.stageY);
    const differing = await game.waitForAnyPicture(pictures, {timeout: 60000});
    if (differing) {
      const shot = path.join(os.tmpdir(), 'davizo-web-results.png');
      await game.page.screenshot({path: shot});
      assert.fail(`the results differ from the desktop's in ${differing} pixels; see ${shot}`);
    }
    assert.deepEqual(game.problems, []);
  });
});

// The page's fonts are cut to the characters a field is given in practice
// (host/web/WebPage.cmake): Cyrillic and the numero sign are in the cut,
// and a character that none of the faces has (here a CJK ideograph) draws
// as the desktop draws it, as the face's missing glyph.
describe('text beyond the page\'s fonts', () => {
  test('draws in the field as the desktop draws it', async () => {
    const game = await GamePage.open(chromium.browser, server.url('davizo.html'));
    try {
      await game.firstPicture();
      assert.equal(await game.waitForPicture(golden('start-frame76.png'), {timeout: 15000}), 0);
      await game.click(372.45, 319.5); // the start arrow
      await game.click(250, 140); // into the field
      const text = 'Ж№7\u6f22';
      const client = await game.page.createCDPSession();
      await client.send('Input.insertText', {text});
      assert.equal(await game.waitForAnyPicture(desktopPrompts(text)), 0);
    } finally {
      await game.page.close();
    }
  });
});

describe('a page on a HiDPI screen', () => {
  test('draws at two device pixels a pixel, as the desktop window does at scale 2', async () => {
    const game = await GamePage.open(chromium.browser, server.url('davizo.html'), {scale: 2});
    await game.firstPicture();
    const box = await game.canvasBox();
    assert.deepEqual([box.width, box.height], [796, 796]);
    const size = await game.page.$eval('#davizo-canvas', (c) => [c.clientWidth, c.clientHeight]);
    assert.deepEqual(size, [398, 398]);
    // The start screen's arrow moves: any moment of its loop (19 ticks) will do.
    const pictures = desktopPictures(['tick 75'], 19, 800).map((p) => crop(p, 796, 796));
    assert.equal(await game.waitForAnyPicture(pictures, {timeout: 15000}), 0);
    await game.page.close();
    assert.deepEqual(game.problems, []);
  });
});

// Finds the plate in flight by its colours (yellow-green and orange, below
// the title bar and above the scores) and clicks its middle, while the hits
// count at the bottom right shows 0 as on the desktop, until it shows 1.
// (A plate rising over the count hides it: then nothing is clicked.)
async function shootAPlate(game) {
  const hits = {x: 314, y: 324, width: 34, height: 24}; // canvas pixels around the count
  const region = (picture) => {
    const rows = [];
    for (let y = hits.y; y < hits.y + hits.height; ++y)
      rows.push(picture.rgba.subarray((y * picture.width + hits.x) * 4,
                                      (y * picture.width + hits.x + hits.width) * 4).toString('hex'));
    return rows.join('');
  };
  const played = ['tick 75', 'click 372.45 319.5', 'click 250 140', 'text 3',
                  'click 440.85 249.35', 'pointer 330 200', 'tick 14'];
  const zero = region(desktopPictures(played, 0)[0]);
  const one = region(desktopPictures([...played, 'click-on _root.cell2.cell'], 0)[0]);
  assert.notEqual(zero, one);
  const deadline = Date.now() + 20000;
  while (Date.now() < deadline) {
    const picture = await game.pixels();
    const count = region(picture);
    if (count === one) return true;
    let plate = 0, sumX = 0, sumY = 0;
    for (let y = 120; y < 270; ++y) {
      for (let x = 0; x < picture.width; ++x) {
        const o = (y * picture.width + x) * 4;
        const [r, g, b] = [picture.rgba[o], picture.rgba[o + 1], picture.rgba[o + 2]];
        if (r > 150 && g > 150 && b < 130) ++plate, sumX += x, sumY += y;
      }
    }
    if (count === zero && plate > 150) {
      const box = await game.canvasBox();
      await game.page.mouse.click(box.x + sumX / plate, box.y + sumY / plate);
      // A hit shows on the next tick.
      await new Promise((resolve) => setTimeout(resolve, 120));
    } else {
      await new Promise((resolve) => setTimeout(resolve, 30));
    }
  }
  return false;
}

// The desktop runner's pictures (seed 7, the golden images' seed) after
// the script `lines`: then and after each of `ticks` more ticks, at `size`.
function desktopPictures(lines, ticks, size = 400) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'davizo-desktop-'));
  const shots = Array.from({length: ticks + 1}, (_, i) => path.join(dir, `${i}.png`));
  const script = [...lines, `shot ${shots[0]} ${size} ${size}`,
                  ...shots.slice(1).flatMap((shot) => ['tick', `shot ${shot} ${size} ${size}`])];
  execFileSync(path.join(nativeBuild, 'bin', 'davizo-headless'), ['--seed', '7'],
               {input: script.join('\n') + '\n', stdio: ['pipe', 'ignore', 'inherit']});
  const pictures = shots.map((shot) => readPng(shot));
  fs.rmSync(dir, {recursive: true, force: true});
  return pictures;
}

// Pixels of two pictures of one size with a channel more than 3 apart (the
// golden images' tolerance).
function differing(a, b) {
  let count = 0;
  for (let i = 0; i < a.rgba.length; i += 4) {
    if ([0, 1, 2].some((c) => Math.abs(a.rgba[i + c] - b.rgba[i + c]) > 3)) ++count;
  }
  return count;
}

// The desktop's prompt with a text (the count 3) just typed, at each tick
// of the arrow's loop (19 ticks).
function desktopPrompts(text = '3') {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'davizo-prompts-'));
  const shots = Array.from({length: 19}, (_, i) => path.join(dir, `${i}.png`));
  const erase = Array([...text].length).fill('key Backspace');
  const script = ['tick 75', 'click 372.45 319.5', 'click 250 140',
                  ...shots.flatMap((shot) => [`text ${text}`, `shot ${shot}`, ...erase, 'tick'])];
  execFileSync(path.join(nativeBuild, 'bin', 'davizo-headless'), ['--seed', '7'],
               {input: script.join('\n') + '\n', stdio: ['pipe', 'ignore', 'inherit']});
  const pictures = shots.map((shot) => crop(readPng(shot), 398, 398));
  fs.rmSync(dir, {recursive: true, force: true});
  return pictures;
}

// The desktop's results screen from the golden images' game (the first
// plate hit), the crosshair at stage point (x, y): its first tick and the
// next hundred, a whole cycle of the title's colours.
function desktopResults(x, y) {
  return desktopPictures([
    'tick 75', 'click 372.45 319.5', 'click 250 140', 'text 3', 'click 440.85 249.35',
    'pointer 330 200', 'tick 14', 'click-on _root.cell2.cell', `pointer ${x} ${y}`,
    'until _root._currentframe == 80',
  ], 100).map((p) => crop(p, 398, 398));
}
