'use strict';
// The gateway's log: one line on standard error for each event, stamped
// with the UTC time. Never a token, a password or a request's arguments.

function log(text) {
  process.stderr.write(`${new Date().toISOString()} ${text}\n`);
}

module.exports = { log };
