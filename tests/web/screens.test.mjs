// The page on screens of every size and with every hand: a large desktop
// window the game fills the height of, a phone played by taps, fullscreen
// through the page's button and back with Escape, a game started with the
// keyboard alone, and what a screen reader hears of the results. Pictures
// are held against the desktop's headless runner drawing at the same size
// (the same rasterizer gives the same pixels).
//
//   DAVIZO_WEB_DIR   the page's folder (default: build-web/ of the tree)
//   DAVIZO_BUILD     the native build whose headless runner draws the desktop's pictures
//   DAVIZO_WEB_SCREENS  if set, a folder for screenshots of the page at desktop and phone size

import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, before, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

import {GamePage, kClient, launch} from './lib/browser.mjs';
import {crop, readPng} from './lib/png.mjs';
import {serve} from './lib/server.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');
const webDir = process.env.DAVIZO_WEB_DIR ?? path.join(root, 'build-web');
const nativeBuild = process.env.DAVIZO_BUILD ?? path.join(root, 'build');
const screens = process.env.DAVIZO_WEB_SCREENS;

// Stage points the game is played at.
const kStartArrow = [372.45, 319.5];
const kField = [250, 140];
const kConfirm = [440.85, 249.35];

let server, chromium;
before(async () => {
  server = await serve(webDir);
  chromium = await launch();
});
after(async () => {
  await chromium?.close();
  await server?.close();
});

// The desktop runner's picture after `lines`, for a canvas of `side`
// device pixels: the 400 x 400 control at the same scale, cut to the client area.
function desktopPicture(lines, side) {
  const control = Math.round(400 * side / kClient);
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'davizo-screens-'));
  const shot = path.join(dir, 'shot.png');
  execFileSync(path.join(nativeBuild, 'bin', 'davizo-headless'), ['--seed', '7'],
               {input: [...lines, `shot ${shot} ${control} ${control}`].join('\n') + '\n',
                stdio: ['pipe', 'ignore', 'inherit']});
  const picture = crop(readPng(shot), side, side);
  fs.rmSync(dir, {recursive: true, force: true});
  return picture;
}

// The top of the prompt screen, its question and the gadget with the
// empty field, in canvas pixels: nothing moves there (the blue arrow does,
// below it).
const promptTop = (side) => ({x: 0, y: 0, width: side, height: Math.floor(side * 0.5)});

async function noOverflow(page) {
  return page.evaluate(() => {
    const e = document.documentElement;
    return {x: e.scrollWidth <= window.innerWidth, y: e.scrollHeight <= window.innerHeight};
  });
}

async function startScreen(game) {
  await game.firstPicture();
  // The title runs 75 ticks at 20 a second.
  await new Promise((resolve) => setTimeout(resolve, 4200));
}

describe('a large desktop window', () => {
  test('the game fills its height, sharp, and the scaled arrow starts it', async () => {
    const game = await GamePage.open(chromium.browser, server.url('davizo.html'),
                                     {width: 1920, height: 1080});
    await startScreen(game);
    const box = await game.canvasBox();
    assert.equal(box.cssHeight, 1080);
    assert.equal(box.cssWidth, 1080);
    assert.deepEqual([box.width, box.height], [1080, 1080], 'the backing store is its CSS size');
    assert.equal(box.x, (1920 - 1080) / 2, 'letterboxed in the middle');
    assert.deepEqual(await noOverflow(game.page), {x: true, y: true});
    if (screens) await game.page.screenshot({path: path.join(screens, 'page-desktop.png')});
    await game.click(...kStartArrow);
    const prompt = desktopPicture(['tick 75', `click ${kStartArrow.join(' ')}`], 1080);
    assert.equal(await game.waitForPicture(prompt, {region: promptTop(1080)}), 0);
    await game.page.close();
    assert.deepEqual(game.problems, []);
  });

  test('follows the window as it is resized', async () => {
    const game = await GamePage.open(chromium.browser, server.url('davizo.html'),
                                     {width: 1000, height: 700, scale: 1.5});
    await game.firstPicture();
    await game.page.setViewport({width: 600, height: 900, deviceScaleFactor: 1.5});
    await game.page.waitForFunction(
      () => document.getElementById('davizo-canvas').width === 900, {timeout: 5000});
    const box = await game.canvasBox();
    assert.equal(box.cssWidth, 600);
    assert.deepEqual(await noOverflow(game.page), {x: true, y: true});
    await game.page.close();
    assert.deepEqual(game.problems, []);
  });

  for (const width of [320, 333, 1366]) {
    test(`does not overflow a viewport ${width} px wide`, async () => {
      const game = await GamePage.open(chromium.browser, server.url('davizo.html'),
                                       {width, height: 640, scale: 1.25});
      await game.firstPicture();
      const box = await game.canvasBox();
      assert.ok(box.cssWidth <= width && box.cssHeight <= 640);
      // Within the browser's layout unit (1/64 px) of whole device pixels.
      assert.ok(Math.abs(box.cssWidth * 1.25 - box.width) < 1 / 32, 'sharp: whole device pixels');
      assert.deepEqual(await noOverflow(game.page), {x: true, y: true});
      await game.page.close();
    });
  }
});

describe('a phone', () => {
  test('a whole one-plate game played by taps, heard at its end', async () => {
    const game = await GamePage.open(chromium.browser, server.url('davizo.html'),
                                     {width: 390, height: 844, scale: 3, touch: true,
                                      mobile: true});
    await startScreen(game);
    const box = await game.canvasBox();
    assert.equal(box.cssWidth, 390);
    assert.deepEqual([box.width, box.height], [1170, 1170]);
    assert.deepEqual(await noOverflow(game.page), {x: true, y: true});
    const keys = () => game.page.$eval('#davizo-keys', (k) =>
      ({inputmode: k.inputMode, size: parseFloat(getComputedStyle(k).fontSize)}));
    assert.equal((await keys()).inputmode, 'none', 'no on-screen keyboard over the start screen');
    assert.ok((await keys()).size >= 16, 'the page does not zoom in on the field');
    const action = await game.page.$eval('#davizo-canvas', (c) => getComputedStyle(c).touchAction);
    assert.equal(action, 'none');
    if (screens) await game.page.screenshot({path: path.join(screens, 'page-phone.png')});

    await game.tap(...kStartArrow);
    await game.tap(...kField);
    await game.page.waitForFunction(
      () => document.getElementById('davizo-keys').inputMode === 'numeric', {timeout: 2000});
    assert.equal(await game.page.evaluate(() => document.activeElement.id), 'davizo-keys');
    await game.page.keyboard.type('1');
    await game.tap(...kConfirm);
    // The crosshair stands for the pointer from the play screen on.
    await game.page.waitForFunction(
      () => document.getElementById('davizo-canvas').style.cursor === 'none', {timeout: 5000});
    // The one plate flies by; the results are said.
    const rating = 'хреново с меткостью';
    await game.page.waitForFunction(
      (rating) => document.getElementById('davizo-said').textContent.includes(rating),
      {timeout: 20000}, rating);
    const said = await game.page.$eval('#davizo-said', (p) => p.textContent);
    assert.match(said, /^0\n1\n/, 'the hits and the misses first');
    await game.page.close();
    assert.deepEqual(game.problems, []);
  });

  test('a second finger changes nothing', async () => {
    const game = await GamePage.open(chromium.browser, server.url('davizo.html'),
                                     {width: 390, height: 844, scale: 3, touch: true,
                                      mobile: true});
    await startScreen(game);
    const client = await game.page.createCDPSession();
    const arrow = await game.at(...kStartArrow);
    const elsewhere = await game.at(100, 100);
    // A finger rests elsewhere; a second one taps the arrow: nothing.
    const touch = (type, points) => client.send('Input.dispatchTouchEvent', {type, touchPoints: points});
    await touch('touchStart', [{x: elsewhere.x, y: elsewhere.y, id: 1}]);
    await touch('touchStart', [{x: elsewhere.x, y: elsewhere.y, id: 1}, {x: arrow.x, y: arrow.y, id: 2}]);
    await touch('touchEnd', [{x: elsewhere.x, y: elsewhere.y, id: 1}]);
    await touch('touchEnd', []);
    await new Promise((resolve) => setTimeout(resolve, 300));
    const start = desktopPicture(['tick 75'], 1170);
    assert.notEqual(await game.waitForPicture(desktopPicture(
      ['tick 75', `click ${kStartArrow.join(' ')}`], 1170), {region: promptTop(1170), timeout: 1000}), 0);
    assert.equal(await game.waitForPicture(start, {region: {x: 0, y: 0, width: 1170, height: 500}}), 0,
                 'still the start screen');
    await game.page.close();
  });
});

describe('fullscreen', () => {
  test('the button fills the screen, clicks land, Escape goes back', async () => {
    const game = await GamePage.open(chromium.browser, server.url('davizo.html'),
                                     {width: 800, height: 600});
    await startScreen(game);
    await game.page.click('#davizo-fullscreen');
    await game.page.waitForFunction(() => document.fullscreenElement?.id === 'davizo',
                                    {timeout: 5000});
    // Headless, the window is the screen and stays the viewport's size:
    // the screen a real browser's fullscreen window takes is given as the
    // viewport, 1920 x 1080.
    await game.page.setViewport({width: 1920, height: 1080});
    const side = 1080;
    await game.page.waitForFunction(
      (side) => document.getElementById('davizo-canvas').width === side, {timeout: 5000}, side);
    await game.click(...kStartArrow);
    const prompt = desktopPicture(['tick 75', `click ${kStartArrow.join(' ')}`], side);
    assert.equal(await game.waitForPicture(prompt, {region: promptTop(side)}), 0);
    await game.page.keyboard.press('Escape');
    await game.page.waitForFunction(() => !document.fullscreenElement, {timeout: 5000});
    await game.page.setViewport({width: 800, height: 600});
    await game.page.waitForFunction(
      () => document.getElementById('davizo-canvas').width === 600, {timeout: 5000});
    await game.page.close();
    assert.deepEqual(game.problems, []);
  });
});

describe('the keyboard alone', () => {
  test('Tab to the arrow, Enter; Tab to the field, a count, Tab to the button, Space', async () => {
    const game = await GamePage.open(chromium.browser, server.url('davizo.html'));
    await startScreen(game);
    const keyboard = game.page.keyboard;
    await keyboard.press('Tab');
    await keyboard.press('Enter');
    await keyboard.press('Tab');
    await keyboard.type('1');
    await keyboard.press('Tab');
    await keyboard.press('Space');
    // The play screen: its counters are said.
    await game.page.waitForFunction(
      () => document.getElementById('davizo-said').textContent === '0\n0', {timeout: 5000});
    // The focus stayed with the game all along.
    assert.equal(await game.page.evaluate(() => document.activeElement.id), 'davizo-keys');
    await game.page.close();
    assert.deepEqual(game.problems, []);
  });
});
