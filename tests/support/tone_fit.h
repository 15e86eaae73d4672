// Measuring a resampled tone as a listener would hear it: the tone's frequency, amplitude and
// phase fitted by least squares, and everything else in the signal (images, noise, glitches, DC)
// counted against it. Shared by the resampler's tests and its benchmark.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace testing_support {

// A sine of amplitude a at freq Hz, sampled at rate, starting at phase 0.
inline std::vector<float> sine(double freq, double rate, size_t n, double a = 0.5) {
  std::vector<float> x(n);
  for (size_t k = 0; k < n; ++k)
    x[k] = static_cast<float>(a * std::sin(2 * std::numbers::pi * freq * double(k) / rate));
  return x;
}

struct ToneFit {
  double freq = 0;       // Hz
  double amplitude = 0;  // of the fitted sine
  double fit_power = 0;  // sums over the samples fitted
  double residual_power = 0;
  double snr_db() const { return 10 * std::log10(fit_power / residual_power); }
  double pitch_error(double expected) const { return freq / expected - 1; }
  double gain_db(double a_in) const { return 20 * std::log10(amplitude / a_in); }
};

// Least squares of x[k] ~ c cos(wk) + s sin(wk) at one frequency; the residual only when asked.
inline ToneFit fit_at(const float* x, size_t n, double rate, double freq, bool residual) {
  double w = 2 * std::numbers::pi * freq / rate;
  double cc = 0, cs = 0, ss = 0, xc = 0, xs = 0;
  // The rotation runs in double: over a second of samples its drift stays far below 1e-9.
  double c = 1, s = 0;
  const double cw = std::cos(w), sw = std::sin(w);
  for (size_t k = 0; k < n; ++k) {
    cc += c * c, cs += c * s, ss += s * s, xc += x[k] * c, xs += x[k] * s;
    double c2 = c * cw - s * sw;
    s = s * cw + c * sw, c = c2;
  }
  double det = cc * ss - cs * cs;
  double a = (xc * ss - xs * cs) / det, b = (xs * cc - xc * cs) / det;
  ToneFit f;
  f.freq = freq;
  f.amplitude = std::hypot(a, b);
  f.fit_power = a * xc + b * xs;
  if (residual) {
    for (size_t k = 0; k < n; ++k) {
      double t = w * double(k);
      double r = x[k] - a * std::cos(t) - b * std::sin(t);
      f.residual_power += r * r;
    }
  }
  return f;
}

// Rising zero crossings, placed between samples by linear interpolation: a first estimate of
// the frequency, good to a small fraction of a hertz over a second.
inline double zero_crossing_freq(const float* x, size_t n, double rate) {
  double first = -1, last = -1;
  size_t count = 0;
  for (size_t k = 1; k < n; ++k) {
    if (x[k - 1] < 0 && x[k] >= 0) {
      double t = double(k - 1) + x[k - 1] / (x[k - 1] - x[k]);
      if (first < 0) first = t;
      last = t;
      ++count;
    }
  }
  if (count < 2) return 0;
  return double(count - 1) * rate / (last - first);
}

// The tone: the frequency at which the fitted sine holds the most power (the least-squares
// frequency), searched around the zero crossings' estimate on a grid finer than the spectral
// peak, then by golden section; then its amplitude and what is left over.
inline ToneFit fit_tone(const float* x, size_t n, double rate) {
  double f0 = zero_crossing_freq(x, n, rate);
  if (f0 <= 0) return {};
  double peak_width = rate / double(n);  // the main lobe's half width
  double step = peak_width / 8;
  double best = f0, best_power = -1;
  for (double f = f0 - 4 * peak_width; f <= f0 + 4 * peak_width; f += step) {
    double p = fit_at(x, n, rate, f, false).fit_power;
    if (p > best_power) best_power = p, best = f;
  }
  double lo = best - step, hi = best + step;
  const double g = (std::sqrt(5.0) - 1) / 2;
  double m1 = hi - g * (hi - lo), m2 = lo + g * (hi - lo);
  double p1 = fit_at(x, n, rate, m1, false).fit_power;
  double p2 = fit_at(x, n, rate, m2, false).fit_power;
  for (int i = 0; i < 40; ++i) {
    if (p1 > p2) {
      hi = m2, m2 = m1, p2 = p1;
      m1 = hi - g * (hi - lo), p1 = fit_at(x, n, rate, m1, false).fit_power;
    } else {
      lo = m1, m1 = m2, p1 = p2;
      m2 = lo + g * (hi - lo), p2 = fit_at(x, n, rate, m2, false).fit_power;
    }
  }
  return fit_at(x, n, rate, (lo + hi) / 2, true);
}

// The middle of a signal, skip_seconds left off at each end (the filter's start and tail).
inline ToneFit fit_tone_middle(const std::vector<float>& y, double rate, double skip_seconds) {
  size_t skip = static_cast<size_t>(skip_seconds * rate);
  if (y.size() <= 2 * skip) return {};
  return fit_tone(y.data() + skip, y.size() - 2 * skip, rate);
}

// The signal less its best sine at freq (least squares): what is left of the rest, without the
// tone's leakage, which a fit of a faint frequency near a strong one would otherwise measure.
inline std::vector<float> without_tone(const float* x, size_t n, double rate, double freq) {
  const double w = 2 * std::numbers::pi * freq / rate;
  double cc = 0, cs = 0, ss = 0, xc = 0, xs = 0;
  for (size_t k = 0; k < n; ++k) {
    const double c = std::cos(w * double(k)), s = std::sin(w * double(k));
    cc += c * c, cs += c * s, ss += s * s, xc += x[k] * c, xs += x[k] * s;
  }
  const double det = cc * ss - cs * cs;
  const double a = (xc * ss - xs * cs) / det, b = (xs * cc - xc * cs) / det;
  std::vector<float> rest(n);
  for (size_t k = 0; k < n; ++k)
    rest[k] = static_cast<float>(x[k] - a * std::cos(w * double(k)) - b * std::sin(w * double(k)));
  return rest;
}

}  // namespace testing_support
