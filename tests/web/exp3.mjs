import {serve} from './support/server.mjs';
import {launch} from './support/browser.mjs';
import {PageDriver, siteDir} from './support/page_driver.mjs';
const s = await serve(siteDir);
const b = await launch();
for (const [name, vp] of [['portrait', {width: 768, height: 1024, deviceScaleFactor: 2}], ['landscape', {width: 1024, height: 768, deviceScaleFactor: 2}], ['phone', {width: 390, height: 844, deviceScaleFactor: 3}]]) {
  const d = await PageDriver.open(b, s.url, {viewport: vp, touch: true});
  console.log(name, await d.page.evaluate(() => [matchMedia('(pointer: coarse)').matches, document.getElementById('keys').hidden, document.getElementById('screen').style.width, document.documentElement.scrollHeight, innerHeight]));
  await d.page.screenshot({path: `/tmp/${name}.png`});
  await d.page.close();
}
await b.close(); await s.close();
