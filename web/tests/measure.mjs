// How the page's figures are measured, for the page test's figures and for bench/record: never
// asserted, only written down.

// When the page first painted, in ms from the navigation's start.
export function first_paint(page) {
  return page.evaluate(() => new Promise((resolve) => new PerformanceObserver(
    (list) => resolve(list.getEntries()[0].startTime)).observe({ type: 'paint', buffered: true })));
}

// The same text and look as a page, without the program: the yardstick for its first screen.
export function without_scripts(html) {
  return html.replace(/<script[\s\S]*<\/script>/, '');
}

// A function giving the page's DevTools performance metrics by name, the page counted as
// focused (as the one window in front is).
export async function metrics_of(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  await cdp.send('Emulation.setFocusEmulationEnabled', { enabled: true });
  return async () => {
    const { metrics } = await cdp.send('Performance.getMetrics');
    return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
  };
}
