"""A Monte Carlo model of scattering by concentric layers, from first
principles in plain numpy, for tests.

Circles of radii R_1 < ... < R_N about the origin; layer k lies between
R_(k-1) and R_k (R_0 = 0). A path comes in along a = (1, 0) to a point p
and leaves along b = (cos psi, sin psi), psi counterclockwise in degrees;
its transmission is exp(-sum_k mu_in[k] Lin_k - sum_k mu_out[k] Lout_k),
with Lin_k and Lout_k the lengths of the incoming and outgoing segment in
layer k. A beam (width W, centre c) reaches the points whose incoming line
has signed distance u = a x p (left of the beam positive) in
[c - W/2, c + W/2]; None reaches every point.
"""

import numpy as np


def disc_lengths(p, d, radii):
    """The length of the ray p + t d (t >= 0, d a unit vector) inside each
    disc: (points, discs). |p + t d|^2 = R^2 where
    t = -p.d +- sqrt((p.d)^2 - |p|^2 + R^2); the ray holds t >= 0 only."""
    pd = p @ d
    discriminant = (pd**2 - np.einsum("ij,ij->i", p, p))[:, None] + radii**2
    root = np.sqrt(np.maximum(discriminant, 0.0))
    enter = np.maximum(-pd[:, None] - root, 0.0)
    leave = -pd[:, None] + root
    return np.where(discriminant > 0, np.maximum(leave - enter, 0.0), 0.0)


def layer_lengths(p, d, radii):
    """The length of the ray in each layer: a disc less the one inside."""
    lengths = disc_lengths(p, d, radii)
    return np.diff(lengths, axis=1, prepend=0.0)


def transmission(p, angles, radii, mu_in, mu_out):
    """T of each point at each angle: (angles, points)."""
    # The incoming segment inside the stack is the ray from p back along -a.
    attenuation_in = layer_lengths(p, np.array([-1.0, 0.0]), radii) @ mu_in
    out = []
    for psi in np.radians(angles):
        b = np.array([np.cos(psi), np.sin(psi)])
        out.append(np.exp(-attenuation_in
                          - layer_lengths(p, b, radii) @ mu_out))
    return np.array(out)


def _band(beam):
    width, centre = beam
    return centre - width / 2, centre + width / 2


def points_in_layer(rng, n, radii, k, beam):
    """n points uniform over the part of layer k that the beam reaches."""
    inner = radii[k - 1] if k else 0.0
    points = np.empty((0, 2))
    while len(points) < n:
        r = np.sqrt(rng.uniform(inner**2, radii[k]**2, 2 * n))
        theta = rng.uniform(0.0, 2 * np.pi, 2 * n)
        p = np.column_stack([r * np.cos(theta), r * np.sin(theta)])
        if beam is not None:
            low, high = _band(beam)
            p = p[(p[:, 1] >= low) & (p[:, 1] <= high)]  # u = a x p = p_y
        points = np.concatenate([points, p])
    return points[:n]


def layer_means(rng, n, angles, radii, mu_in, mu_out, beam):
    """For each layer, the mean of T over n points of it that the beam
    reaches and the variance of T there: two arrays (layers, angles)."""
    means, variances = [], []
    for k in range(len(radii)):
        t = transmission(points_in_layer(rng, n, radii, k, beam), angles,
                         radii, mu_in, mu_out)
        means.append(t.mean(axis=1))
        variances.append(t.var(axis=1, ddof=1))
    return np.array(means), np.array(variances)


def measure(rng, n, angles, radii, mu_in, mu_out, beam, scattering):
    """A measurement: the scattering S_k(angle) of each layer (layers,
    angles; 0 for the layers absent, whose mu are 0 too) attenuated on each
    path, averaged over n points of each layer that the beam reaches.
    Returns the intensity and its standard error at each angle."""
    means, variances = layer_means(rng, n, angles, radii, mu_in, mu_out,
                                   beam)
    return ((scattering * means).sum(axis=0),
            np.sqrt((scattering**2 * variances).sum(axis=0) / n))
