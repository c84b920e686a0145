#!/usr/bin/env python3
"""The modelling run of one of the bench's studies written as a vectorised
numpy program: the simulation, the state statistics, the five filters with
their fits across the realizations, and their error statistics. It is the
yardstick of `make bench`, not a second implementation of the workbench: the
Gaussian draws are numpy's own, so its figures agree with the workbench's only
in distribution.

    numpy_run.py linear|sine|arctg STEPS REALIZATIONS

prints the seconds the computation took (without the interpreter's start and
numpy's import) and, on standard error, the last step's error variances.
"""

import sys
import time

import numpy as np

A, B, C = 2.0, 0.5, 0.3  # the sine study's constants


def square(v):
    return v * v


STUDIES = {
    "linear": dict(
        a=lambda x, v: 0.9 * x + 0.5 * v,
        b=lambda x, w: x + 0.5 * w,
        tau=lambda z, p: 0.9 * z,
        theta=lambda z, p: 0.81 * p + 0.25,
        h=lambda s, q: s,
        F=lambda s, q: q + 0.25,
        G=lambda s, q: np.ones_like(s),
    ),
    "sine": dict(
        a=lambda x, v: A * np.sin(x) + B * v,
        b=lambda x, w: x + C * w,
        tau=lambda z, p: A * np.sin(z) * np.exp(-p / 2),
        theta=lambda z, p: A * A * (1 - np.cos(2 * z) * np.exp(-2 * p)) / 2
        - A * A * np.sin(z) * np.sin(z) * np.exp(-p)
        + B * B,
        h=lambda s, q: s,
        F=lambda s, q: q + C * C,
        G=lambda s, q: np.ones_like(s),
    ),
    "arctg": dict(
        a=lambda x, v: np.arctan(2 * x) + 0.5 * v,
        b=lambda x, w: x + 0.3 * np.log(1 + x * x) + 0.3 * np.sqrt(1 + x * x) * w,
        tau=lambda z, p: np.arctan(2 * z),
        theta=lambda z, p: 4 * p / square(1 + 4 * z * z) + 0.25,
        h=lambda s, q: s + 0.3 * np.log(1 + s * s),
        F=lambda s, q: square(1 + 0.6 * s / (1 + s * s)) * q + 0.09 * (1 + s * s),
        G=lambda s, q: 1 + 0.6 * s / (1 + s * s),
    ),
}


def line(u, v):
    """The least-squares line of u on v: slope, offset, covariance, mean of u."""
    mu, mv = u.mean(), v.mean()
    du, dv = u - mu, v - mv
    cov = du @ dv / (len(u) - 1)
    slope = cov / (dv @ dv / (len(v) - 1))
    return slope, mu - slope * mv, cov, mu


def simulate(f, n, r, rng):
    x = np.empty((n, r))
    x[0] = rng.standard_normal(r)
    for k in range(n - 1):
        x[k + 1] = f["a"](x[k], rng.standard_normal(r))
    y = f["b"](x, rng.standard_normal((n, r)))
    return x, y


def aof(f, x, y, m0, d0):
    s, q = np.full(x.shape[1], m0), np.full(x.shape[1], d0)
    est = np.empty_like(x)
    for k in range(x.shape[0]):
        gain = f["G"](s, q) * q / f["F"](s, q)
        z = (y[k] - f["h"](s, q)) * gain + s
        p = q - f["G"](s, q) * (gain * q)
        s, q = f["tau"](z, p), f["theta"](z, p)
        est[k] = z
    return est


def correction(f, xk, yk, s, q):
    return xk - s, (yk - f["h"](s, q)) * (f["G"](s, q) * q / f["F"](s, q))


def maof(f, x, y, m0, d0):
    n = x.shape[0]
    s, q = np.full(x.shape[1], m0), np.full(x.shape[1], d0)
    est = np.empty_like(x)
    for k in range(n):
        c, d = correction(f, x[k], y[k], s, q)
        slope, offset, _, _ = line(c, d)
        est[k] = slope * d + s + offset
        p = q - square(f["G"](s, q) * q) / f["F"](s, q)
        e = f["tau"](est[k], p)
        if k < n - 1:
            slope, offset, _, _ = line(x[k + 1], e)
            s, q = slope * e + offset, f["theta"](est[k], p)
    return est


def duof(f, x, y):
    n = x.shape[0]
    xp = np.zeros(x.shape[1])
    est = np.empty_like(x)
    zero = np.zeros(x.shape[1])
    for k in range(n):
        d = y[k] - f["b"](xp, zero)
        slope, offset, _, _ = line(x[k] - xp, d)
        est[k] = xp + slope * d + offset
        e = f["a"](est[k], zero)
        if k < n - 1:
            slope, offset, _, _ = line(x[k + 1], e)
            xp = slope * e + offset
    return est


def state_on_estimate(xk, est):
    slope, offset, cov, mean = line(xk, est)
    return slope, offset, np.square(xk - mean).sum() / (len(xk) - 1) - slope * cov


def fos(f, x, y, m0, d0):
    s, q = np.full(x.shape[1], m0), np.full(x.shape[1], d0)
    est = np.empty_like(x)
    for k in range(x.shape[0]):
        est[k] = (y[k] - f["h"](s, q)) * (f["G"](s, q) * q / f["F"](s, q)) + s
        slope, offset, p = state_on_estimate(x[k], est[k])
        z = slope * est[k] + offset
        s, q = f["tau"](z, p), f["theta"](z, p)
    return est


def mfos(f, x, y, m0, d0):
    n = x.shape[0]
    s, q = np.full(x.shape[1], m0), np.full(x.shape[1], d0)
    est = np.empty_like(x)
    for k in range(n):
        c, d = correction(f, x[k], y[k], s, q)
        slope, offset, _, _ = line(c, d)
        est[k] = s + slope * d + offset
        slope, offset, p = state_on_estimate(x[k], est[k])
        z = slope * est[k] + offset
        e = f["tau"](z, p)
        if k < n - 1:
            slope, offset, _, _ = line(x[k + 1], e)
            s, q = slope * e + offset, f["theta"](z, p)
    return est


def run(f, n, r):
    x, y = simulate(f, n, r, np.random.default_rng(1))
    x.mean(axis=1), x.var(axis=1, ddof=1)
    m0, d0 = x[0].mean(), x[0].var(ddof=1)
    variances = []
    for est in (aof(f, x, y, m0, d0), maof(f, x, y, m0, d0), duof(f, x, y), fos(f, x, y, m0, d0),
                mfos(f, x, y, m0, d0)):
        e = x - est
        e.mean(axis=1)
        variances.append(e.var(axis=1, ddof=1)[-1])
    return variances


def main():
    study, n, r = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    start = time.perf_counter()
    variances = run(STUDIES[study], n, r)
    print(f"{time.perf_counter() - start:.6f}")
    print(" ".join(f"{v:.6f}" for v in variances), file=sys.stderr)


if __name__ == "__main__":
    main()
