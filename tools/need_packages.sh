# Sourced by the set-up scripts. need_packages PACKAGE...: installs the
# Debian packages of the list that are missing, with apt-get when run as
# root; otherwise names them on one line and exits.
need_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
      grep -q "install ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null; then
    echo "Missing Debian packages; install them with: sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >/dev/null
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The packages of a build of the programs and the Python module; the tests
# add GoogleTest, pytest and flake8.
KOVRE_BUILD_PACKAGES=(cmake make g++ pybind11-dev python3-dev python3-numpy
                      python3-matplotlib python3-tqdm)
KOVRE_TEST_PACKAGES=(libgtest-dev libgmock-dev python3-pytest python3-flake8)
# The pages of the commands opened as a reader sees them.
KOVRE_TEST_PACKAGES+=(chromium)

# The data libraries of the materials' coefficients (kovre.attenuation),
# imported at run time.
KOVRE_BUILD_PACKAGES+=(python3-periodictable python3-xraylib)
