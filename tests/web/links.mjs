// The game's external links in the page (the rating link's way out): a web address opens in a new tab, with
// the game's page left where it was and no handle back to it; any other address (javascript:, file:, data:)
// is refused, with the game's error in the console, and opens nothing.
//
//   node tests/web/links.mjs --root build-web/src/app
//
// The addresses are handed over as the game hands its own links (Module.openLink: through the opener the
// web build installs). The new tabs' addresses are answered by the browser context itself: no network.

import path from 'node:path';

import { BrowserCheck, parseArgs } from './harness.mjs';

const args = parseArgs();
const root = path.resolve(args.root ?? 'build-web/src/app');
const run = new BrowserCheck('web_links');

const cases = [
  { url: 'https://store.example/app/globe-rush?action=write-review', opens: true },
  { url: 'http://store.example/globe-rush', opens: true },
  { url: 'javascript:document.title="hacked"', opens: false },
  { url: 'JavaScript:void(0)', opens: false },
  { url: 'file:///etc/passwd', opens: false },
  { url: 'data:text/html,<b>not a link</b>', opens: false },
];

await run.open(root);
try {
  const context = await run.phoneContext();
  const served = [];
  await context.route(/^https?:\/\/store\.example\//, (route) => {
    served.push(route.request().url());
    route.fulfill({ status: 200, contentType: 'text/html', body: '<!doctype html><title>store</title>' });
  });
  const page = await run.phonePage(context);
  const dialogs = [];
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    dialog.dismiss();
  });
  await page.goto(run.url);
  await page.waitForFunction(() => window.Module && window.Module.frameCount > 5, null, { timeout: 60000 });
  const gameUrl = page.url();

  for (const { url, opens } of cases) {
    const lines = page.lines.length;
    const newTab = context.waitForEvent('page', { timeout: opens ? 10000 : 1500 }).catch(() => null);
    const answered = await page.evaluate((address) => window.Module.openLink(address), url);
    const tab = await newTab;
    if (opens) {
      // A tab opened without an opener starts blank and then goes to its address.
      if (tab) await tab.waitForURL(url, { waitUntil: 'domcontentloaded', timeout: 10000 }).catch(() => {});
      const opener = tab ? await tab.evaluate(() => window.opener === null) : false;
      run.check(`${url}: opened in a new tab, without a handle on the game`,
        answered === true && tab !== null && tab.url() === url && opener && served.includes(url) &&
        page.url() === gameUrl, tab ? tab.url() : 'no new tab');
      if (tab) await tab.close();
    } else {
      const said = page.lines.slice(lines).find((line) => line.includes(`Refused to open ${url}`));
      run.check(`${url}: refused, and said so`, answered === false && tab === null && said !== undefined &&
        page.url() === gameUrl, said ?? `answered ${answered}, ${tab ? 'a tab opened' : 'no tab'}`);
      if (tab) await tab.close();
    }
  }
  run.check('no address ran in the game\'s page', dialogs.length === 0 &&
    await page.evaluate(() => document.title) !== 'hacked' && page.context().pages().length === 1,
    dialogs.join(' | '));
  // The refusals are the game's logged errors; nothing else went wrong.
  const others = page.problems.filter((problem) => !problem.includes('Refused to open'));
  run.check('no other error on the page', others.length === 0, others.join(' | '));
} catch (error) {
  run.check('the links page ran', false, error.stack);
} finally {
  await run.close();
}
run.finish();
