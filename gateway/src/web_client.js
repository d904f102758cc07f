'use strict';
// A small JSON client for the PI Web API: HTTPS with the server's certificate
// checked against the trusted authorities (the system's, or the PEM file the
// settings name), plain HTTP towards a loopback host only, Basic
// authentication with the user and password of the session.

const fs = require('fs');
const http = require('http');
const https = require('https');
const { isLoopback } = require('./settings');

class WebApiError extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}

class WebClient {
  constructor(baseUrl, { ca, timeoutMs }) {
    this.base = new URL(String(baseUrl).replace(/\/*$/, '/'));
    if (this.base.protocol === 'http:' && !isLoopback(this.base.hostname)) {
      throw new Error(`the PI Web API at ${this.base.host} is reached over HTTPS only`);
    }
    if (this.base.protocol !== 'http:' && this.base.protocol !== 'https:') {
      throw new Error(`${baseUrl} is not an HTTP address`);
    }
    this.ca = ca ? fs.readFileSync(ca) : undefined;
    this.timeoutMs = timeoutMs;
    this.user = '';
    this.password = '';
  }

  setCredentials(user, password) {
    this.user = String(user || '').trim();
    this.password = String(password || '');
  }

  // path relative to the Web API's base; query an object whose array values
  // repeat the parameter. Resolves {status, body}; rejects on a transport failure.
  request(method, path, query = {}, body = undefined) {
    const url = new URL(path, this.base);
    for (const [key, value] of Object.entries(query)) {
      for (const v of Array.isArray(value) ? value : [value]) url.searchParams.append(key, String(v));
    }
    const headers = { Accept: 'application/json' };
    if (this.user) {
      headers.Authorization = 'Basic ' + Buffer.from(`${this.user}:${this.password}`, 'utf8').toString('base64');
    }
    let payload;
    if (body !== undefined) {
      payload = Buffer.from(JSON.stringify(body), 'utf8');
      headers['Content-Type'] = 'application/json';
      headers['Content-Length'] = payload.length;
      // The Web API refuses writes without this header when CSRF defence is on.
      headers['X-Requested-With'] = 'voran-gateway';
    }
    const transport = url.protocol === 'https:' ? https : http;
    const options = { method, headers, timeout: this.timeoutMs, ca: this.ca, rejectUnauthorized: true };
    return new Promise((resolve, reject) => {
      const req = transport.request(url, options, (res) => {
        const chunks = [];
        res.on('data', (c) => chunks.push(c));
        res.on('end', () => {
          const text = Buffer.concat(chunks).toString('utf8');
          let json = null;
          try {
            json = text ? JSON.parse(text) : null;
          } catch (e) {
            json = null;
          }
          resolve({ status: res.statusCode, body: json });
        });
      });
      req.on('timeout', () => req.destroy(new Error('the PI Web API did not answer in time')));
      req.on('error', (e) => reject(new Error(`the PI Web API cannot be reached: ${e.message}`)));
      if (payload) req.write(payload);
      req.end();
    });
  }

  // As request, but a status outside 2xx rejects with the Web API's errors.
  async ok(method, path, query, body) {
    const r = await this.request(method, path, query, body);
    if (r.status >= 200 && r.status < 300) return r.body;
    throw new WebApiError(r.status, errorText(r));
  }
}

// The texts of a Web API error object {"Errors": [...]}, else the HTTP status.
function errorText(r) {
  const errors = r.body && Array.isArray(r.body.Errors) ? r.body.Errors : [];
  return errors.length > 0 ? errors.join('; ') : `HTTP status ${r.status}`;
}

module.exports = { WebClient, WebApiError, errorText };
