#!/usr/bin/env python3
"""Builds GMP for this processor, static, from Debian's own source package of
the installed GMP, once, into a folder of the bench tree:

  scripts/tuned_gmp.py build-bench/gmp-tuned

leaves the library and header in build-bench/gmp-tuned/prefix/{lib,include}
and the core it was built for in build-bench/gmp-tuned/core. A second call
finds them there and does nothing.

The machine's apt configuration is left as it is: apt-get reads a source list
of this script's own (a deb-src stanza made from the system's deb entry that
the installed GMP came from) and keeps its lists and caches in the folder.

GMP's own processor detection knows the cores of its release date; on a newer
processor it falls back to generic code, with no mulx, adcx or adox. The core
is therefore chosen here from /proc/cpuinfo by a small table, and given to
configure as the host.
"""

import glob
import os
import re
import shutil
import subprocess
import sys

# AMD families to the newest GMP core that they can run, by family and first
# model; the first matching row wins. Later families run the newest code that
# this GMP has.
AMD_CORES = [  # (family, from model, core)
    (23, 0x30, "zen2"),
    (23, 0x00, "zen"),
    (25, 0x00, "zen3"),
]
AMD_NEWEST = "zen3"
GENERIC = "x86_64"


def cpu_fields():
    """The first processor's fields of /proc/cpuinfo."""
    fields = {}
    with open("/proc/cpuinfo") as f:
        for line in f:
            if not line.strip():
                break
            key, _, value = line.partition(":")
            fields[key.strip()] = value.strip()
    return fields


def choose_core(fields, guess):
    """The host core for configure: from the table for AMD, GMP's own guess
    otherwise (it names Intel cores by model), generic when neither knows."""
    if fields.get("vendor_id") == "AuthenticAMD":
        family = int(fields.get("cpu family", "0"))
        model = int(fields.get("model", "0"))
        for row_family, first_model, core in AMD_CORES:
            if family == row_family and model >= first_model:
                return core
        if family > AMD_CORES[-1][0]:
            return AMD_NEWEST
    core = guess.split("-")[0]
    return core if core and core != "x86_64" else GENERIC


def run(argv, **kwargs):
    print("+", " ".join(argv), flush=True)
    subprocess.run(argv, check=True, **kwargs)


def output(argv):
    return subprocess.run(argv, check=True, stdout=subprocess.PIPE, text=True).stdout


def system_entries():
    """The system's enabled deb entries: dicts of uris, suites, components and
    signed-by, from deb822 .sources files and one-line .list files."""
    entries = []
    sources = sorted(glob.glob("/etc/apt/sources.list.d/*.sources"))
    for path in sources:
        with open(path) as f:
            for stanza in re.split(r"\n\s*\n", f.read()):
                fields = {}
                for line in stanza.splitlines():
                    if line.startswith("#") or ":" not in line:
                        continue
                    key, _, value = line.partition(":")
                    fields[key.strip().lower()] = value.strip()
                if "deb" not in fields.get("types", "").split():
                    continue
                if fields.get("enabled", "yes").lower() == "no":
                    continue
                entries.append({"uris": fields.get("uris", "").split(),
                                "suites": fields.get("suites", "").split(),
                                "components": fields.get("components", "").split(),
                                "signed-by": fields.get("signed-by", "")})
    lists = ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list"))
    for path in lists:
        if not os.path.exists(path):
            continue
        with open(path) as f:
            for line in f:
                words = line.split("#")[0].split()
                if not words or words[0] != "deb":
                    continue
                words = words[1:]
                signed = ""
                if words and words[0].startswith("["):  # [option=value ...]
                    end = next((i for i, w in enumerate(words) if w.endswith("]")), 0)
                    for option in " ".join(words[:end + 1]).strip("[]").split():
                        if option.startswith("signed-by="):
                            signed = option.split("=", 1)[1]
                    words = words[end + 1:]
                if len(words) >= 2:
                    entries.append({"uris": [words[0]], "suites": [words[1]],
                                    "components": words[2:], "signed-by": signed})
    return entries


def gmp_entry(entries):
    """The entry the installed GMP came from, as apt-cache policy names it
    ('500 URI SUITE/COMPONENT ARCH Packages' under the installed version)."""
    policy = output(["apt-cache", "policy", "libgmp10"])
    origins = re.findall(r"^\s+\d+ (\S+) (\S+?)/(\S+) \S+ Packages$", policy, re.M)
    for uri, suite, component in origins:
        for entry in entries:
            if (uri.rstrip("/") in [u.rstrip("/") for u in entry["uris"]]
                    and suite in entry["suites"]):
                return {"uris": [uri], "suites": [suite], "components": [component],
                        "signed-by": entry["signed-by"]}
    if not entries:
        raise SystemExit("tuned_gmp: no deb entry in /etc/apt to make a deb-src entry from")
    return entries[0]


def fetch_source(work, version):
    """Debian's source package of GMP at the installed version, unpacked with
    Debian's patches applied; returns its folder."""
    apt = os.path.join(work, "apt")
    for sub in ("lists/partial", "cache/archives/partial", "parts"):
        os.makedirs(os.path.join(apt, sub), exist_ok=True)
    entry = gmp_entry(system_entries())
    stanza = (f"Types: deb-src\nURIs: {' '.join(entry['uris'])}\n"
              f"Suites: {' '.join(entry['suites'])}\n"
              f"Components: {' '.join(entry['components'])}\n")
    if entry["signed-by"]:
        stanza += f"Signed-By: {entry['signed-by']}\n"
    source_list = os.path.join(apt, "gmp.sources")
    with open(source_list, "w") as f:
        f.write(stanza)
    # SourceList names a one-line file; a deb822 file goes in SourceParts.
    options = ["-o", f"Dir::Etc::SourceList={os.path.join(apt, 'none.list')}",
               "-o", f"Dir::Etc::SourceParts={os.path.join(apt, 'parts')}",
               "-o", f"Dir::State::Lists={os.path.join(apt, 'lists')}",
               "-o", f"Dir::Cache={os.path.join(apt, 'cache')}",
               "-o", "APT::Sandbox::User=root"]
    open(os.path.join(apt, "none.list"), "w").close()
    shutil.copy(source_list, os.path.join(apt, "parts", "gmp.sources"))
    run(["apt-get", *options, "-qq", "update"])
    download = os.path.join(work, "download")
    os.makedirs(download, exist_ok=True)
    run(["apt-get", *options, "-qq", "source", "--download-only", f"gmp={version}"],
        cwd=download)
    dsc = glob.glob(os.path.join(download, "gmp_*.dsc"))
    if len(dsc) != 1:
        raise SystemExit(f"tuned_gmp: expected one gmp .dsc in {download}, found {dsc}")
    source = os.path.join(work, "src")
    shutil.rmtree(source, ignore_errors=True)
    run(["dpkg-source", "--no-check", "-x", dsc[0], source])
    return source


def drop_doc(path, pattern):
    """Removes the doc folder that pattern's second part names from path."""
    with open(path) as f:
        text = f.read()
    patched = re.sub(pattern, r"\1", text, flags=re.M)
    if patched != text:
        with open(path, "w") as f:
            f.write(patched)


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: scripts/tuned_gmp.py FOLDER")
    work = os.path.abspath(sys.argv[1])
    prefix = os.path.join(work, "prefix")
    core_file = os.path.join(work, "core")
    if os.path.exists(os.path.join(prefix, "lib", "libgmp.a")) and os.path.exists(core_file):
        with open(core_file) as f:
            print(f"GMP for {f.read().strip()}: {prefix}")
        return 0
    os.makedirs(work, exist_ok=True)
    arch = output(["dpkg", "--print-architecture"]).strip()
    version = output(["dpkg-query", "-W", "-f=${source:Version}", f"libgmp-dev:{arch}"]).strip()
    source = fetch_source(work, version)
    if not os.path.isdir(os.path.join(source, "doc")):
        # The tarball leaves the manual out. Debian's patches drop it from
        # configure.ac and Makefile.am, which Debian's build regenerates;
        # configure and Makefile.in are told here instead, as no autotools run.
        drop_doc(os.path.join(source, "configure"), r"^(ac_config_files=.*?) doc/Makefile\b")
        drop_doc(os.path.join(source, "Makefile.in"), r"^(SUBDIRS = .*?) doc\b")
    guess = output([os.path.join(source, "config.guess")]).strip()
    core = choose_core(cpu_fields(), guess)
    build = os.path.join(work, "build")
    shutil.rmtree(build, ignore_errors=True)
    os.makedirs(build)
    run([os.path.join(source, "configure"), f"--host={core}-pc-linux-gnu",
         f"--prefix={prefix}", "--enable-static", "--disable-shared",
         "--enable-cxx=no"], cwd=build)
    jobs = os.environ.get("JOBS", str(os.cpu_count() or 1))
    run(["make", f"-j{jobs}"], cwd=build)
    run(["make", "install"], cwd=build)
    with open(core_file, "w") as f:
        f.write(core + "\n")
    print(f"GMP for {core}: {prefix}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
