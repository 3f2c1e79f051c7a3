// hash.js asks Node's assert only for its internal checks; in the page a failed one is an error
// like any other (the browserify build of Node's assert would bring a dozen modules along).
module.exports = function assert(value, message) {
  if (!value) throw new Error(message || 'hash.js: internal check failed');
};
module.exports.equal = function equal(a, b, message) {
  if (a != b) throw new Error(message || 'hash.js: ' + a + ' != ' + b);
};
