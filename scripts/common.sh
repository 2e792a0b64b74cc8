# Shared by run.sh and test.sh.

ZYO_PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    juce-modules-source
    libasound2-dev libcurl4-openssl-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libxcomposite-dev libxtst-dev
    libgl1-mesa-dev libpng-dev libjpeg-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-noto-cjk fonts-droid-fallback
)

zyo_install_packages()
{
    local missing=()
    for p in "${ZYO_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" > /dev/null
}

# Parallel build and test jobs: ZYO_JOBS when set, else one per processor this process may use.
zyo_jobs()
{
    echo "${ZYO_JOBS:-$(nproc 2> /dev/null || echo 2)}"
}

zyo_configure()
{
    local dir="$1"
    # ccache's settings come with the build (CMakeLists.txt).
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
    fi
}
