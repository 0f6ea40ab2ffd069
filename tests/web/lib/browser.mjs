// The installed Chromium, headless, driven through puppeteer-core (which
// brings no browser of its own), and the game's page in it: where the stage
// lies on the page, the canvas's pixels, and what the page's console said.

import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// Debian's chromium: the binary itself, without the launcher script's extras.
export function chromiumPath() {
  for (const candidate of [process.env.CHROMIUM, '/usr/lib/chromium/chromium', '/usr/bin/chromium']) {
    if (candidate && fs.existsSync(candidate)) return candidate;
  }
  throw new Error('no Chromium found: install Debian\'s chromium package or set CHROMIUM');
}

export async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'davizo-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`,
  ];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, ignoreDefaultArgs: ['--user-data-dir'],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// The stage is 550 x 400 under "ShowAll" in the 400 x 400 control, whose
// top-left corner is the canvas's; the canvas is the 398 x 398 client area
// at whatever size the page draws it.
const kScale = 400 / 550;
const kTop = (400 - 400 * kScale) / 2;
export const kClient = 398;

export class GamePage {
  constructor(page) {
    this.page = page;
    this.problems = [];
    page.on('console', (message) => {
      // The one warning the tests' own reading of the canvas causes.
      if (/Multiple readback operations using getImageData/.test(message.text())) return;
      if (message.type() === 'error' || message.type() === 'warn')
        this.problems.push(`console ${message.type()}: ${message.text()}`);
    });
    page.on('pageerror', (error) => this.problems.push(`page error: ${error.message}`));
    page.on('requestfailed', (request) =>
      this.problems.push(`request failed: ${request.url()} ${request.failure()?.errorText}`));
    page.on('response', (response) => {
      if (response.status() >= 400) this.problems.push(`HTTP ${response.status()}: ${response.url()}`);
    });
  }

  // The page fits the game to its viewport: by default one just the
  // client area's size, where the game is drawn as the desktop draws it.
  static async open(browser, url, {scale = 1, width = kClient, height = kClient, touch = false,
                                   mobile = false} = {}) {
    const page = await browser.newPage();
    await page.setViewport({width, height, deviceScaleFactor: scale, hasTouch: touch,
                            isMobile: mobile});
    const game = new GamePage(page);
    await page.goto(url, {waitUntil: 'load'});
    return game;
  }

  // Waits for the program's first picture on the canvas.
  async firstPicture() {
    await this.page.waitForFunction(
      () => performance.getEntriesByName('davizo-first-picture').length > 0, {timeout: 15000});
  }

  async canvasBox() {
    return this.page.$eval('#davizo-canvas', (canvas) => {
      const box = canvas.getBoundingClientRect();
      return {x: box.left, y: box.top, width: canvas.width, height: canvas.height,
              cssWidth: box.width, cssHeight: box.height};
    });
  }

  // A stage position as a position on the page.
  async at(x, y) {
    const box = await this.canvasBox();
    const k = box.cssWidth / kClient;
    return {x: box.x + x * kScale * k, y: box.y + (kTop + y * kScale) * k};
  }

  async tap(x, y) {
    const p = await this.at(x, y);
    await this.page.touchscreen.tap(p.x, p.y);
  }

  async click(x, y) {
    const p = await this.at(x, y);
    await this.page.mouse.click(p.x, p.y);
  }

  async move(x, y) {
    const p = await this.at(x, y);
    await this.page.mouse.move(p.x, p.y);
  }

  // The page's whole pixel nearest to stage point (x, y), and the stage
  // point it is: a mouse on the page is at whole pixels.
  async pixelNear(x, y) {
    const box = await this.canvasBox();
    const viewX = Math.round(x * kScale), viewY = Math.round(kTop + y * kScale);
    return {pageX: box.x + viewX, pageY: box.y + viewY, stageX: viewX / kScale,
            stageY: (viewY - kTop) / kScale};
  }

  // Waits until the canvas shows `picture` (each channel within
  // `tolerance`), checked at every animation frame; 0 when it did, else the
  // fewest pixels beyond the tolerance in any frame seen.
  async waitForPicture(picture, options = {}) {
    return this.waitForAnyPicture([picture], options);
  }

  // The same for any one of `pictures`, handed to the page one by one.
  // With `region` ({x, y, width, height} of canvas pixels) only that part
  // is compared, for screens where something moves elsewhere.
  async waitForAnyPicture(pictures, {timeout = 10000, tolerance = 3, region = null} = {}) {
    await this.page.evaluate(() => { window.davizoExpected = []; });
    for (const picture of pictures) {
      await this.page.evaluate((encoded) => {
        const bytes = atob(encoded);
        const picture = new Uint8Array(bytes.length);
        for (let i = 0; i < bytes.length; ++i) picture[i] = bytes.charCodeAt(i);
        window.davizoExpected.push(picture);
      }, picture.rgba.toString('base64'));
    }
    return this.page.evaluate(async (width, height, timeout, tolerance, region) => {
      const expected = window.davizoExpected;
      const canvas = document.getElementById('davizo-canvas');
      const context = canvas.getContext('2d');
      const deadline = performance.now() + timeout;
      const part = region ?? {x: 0, y: 0, width, height};
      let best = -1;
      for (;;) {
        if (canvas.width === width && canvas.height === height) {
          const shown = context.getImageData(0, 0, width, height).data;
          for (const picture of expected) {
            let differing = 0;
            for (let i = 0; i < shown.length; i += 4) {
              const x = (i / 4) % width, y = Math.floor(i / 4 / width);
              if (x < part.x || y < part.y || x >= part.x + part.width || y >= part.y + part.height)
                continue;
              if (Math.abs(shown[i] - picture[i]) > tolerance ||
                  Math.abs(shown[i + 1] - picture[i + 1]) > tolerance ||
                  Math.abs(shown[i + 2] - picture[i + 2]) > tolerance) {
                // Past the best so far this picture cannot win.
                if (++differing > best && best >= 0) break;
              }
            }
            if (differing === 0) return 0;
            if (best < 0 || differing < best) best = differing;
          }
        }
        if (performance.now() > deadline) return best;
        await new Promise((resolve) => requestAnimationFrame(resolve));
      }
    }, pictures[0].width, pictures[0].height, timeout, tolerance, region);
  }

  // The canvas as RGBA.
  async pixels() {
    const encoded = await this.page.evaluate(() => {
      const canvas = document.getElementById('davizo-canvas');
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let text = '';
      for (let i = 0; i < data.length; i += 0x8000)
        text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      return {width: canvas.width, height: canvas.height, text: btoa(text)};
    });
    return {width: encoded.width, height: encoded.height, rgba: Buffer.from(encoded.text, 'base64')};
  }
}
