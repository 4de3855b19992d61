// The sites that may show the calculator in a frame: the server block's
// policy says `frame-ancestors 'self'`, and a shop that puts the page into
// its own pages names its site there too (scripts/build-web.sh
// --embed-origin, which the build hands to build-site.mjs). Kept apart from
// the build so that the tests write the same policy for the origins they
// frame the page from.
//
// An origin is a scheme, a host and perhaps a port, nothing more: anything
// else (a path, a quote, a semicolon, a wildcard) is refused rather than
// written into a policy or into nginx's configuration, where it could end
// the header or the directive early.

const originPattern = /^https?:\/\/[a-z0-9.-]+(?::[0-9]{1,5})?$/;

export function checkedOrigin(text) {
  let origin = null;
  try {
    origin = new URL(text).origin;
  } catch {
    // Not an address at all: said below.
  }
  // The URL parser lowers the host's case and drops a default port; an
  // origin written any other way than it would be sent is refused too,
  // so that what the policy says is what the browser compares.
  if (origin !== text || !originPattern.test(text)) {
    throw new Error(`--embed-origin ${JSON.stringify(text)}: not an origin as a browser sends it ` +
      '(scheme://host or scheme://host:port, lower case, no path)');
  }
  return origin;
}

// The server block `conf` with `origins` beside 'self' in its policy's
// frame-ancestors; with none, `conf` as it is.
export function withFrameAncestors(conf, origins) {
  if (origins.length === 0) {
    return conf;
  }
  const allowed = [...new Set(origins.map(checkedOrigin))].join(' ');
  const pattern = /^(\s*add_header Content-Security-Policy "[^"\n]*frame-ancestors 'self')(")/m;
  if (!pattern.test(conf)) {
    throw new Error('the server block has no policy ending in frame-ancestors \'self\'');
  }
  return conf.replace(pattern, `$1 ${allowed}$2`);
}
