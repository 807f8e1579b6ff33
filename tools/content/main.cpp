// tumbleroo-content: turns the readable sources of content/ into what the client loads.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "tools/content/ContentBuild.h"

int main(int argc, char** argv) {
    CLI::App app{"Tumbleroo content pipeline"};
    app.require_subcommand(1);
    std::string src = "content", out = "build/content";
    auto* build = app.add_subcommand("build", "Validate the sources and write the built content folder");
    build->add_option("--src", src, "Source folder (resources/, scenes/, tables/, actions/)")->required();
    build->add_option("--out", out, "Output folder")->required();
    // This macro returns from main itself on bad arguments or --help, so Build runs only once both
    // folders were given.
    CLI11_PARSE(app, argc, argv);

    tumbleroo::content::BuildReport report = tumbleroo::content::Build(src, out);
    for (const std::string& e : report.errors) std::cerr << "tumbleroo-content: " << e << "\n";
    // A single reported error is enough for exit status 1, and the count of files is then not
    // printed. Errors go to stderr, the count to stdout.
    if (!report.errors.empty()) return 1;
    std::cout << "tumbleroo-content: " << report.files << " files written to " << out << "\n";
    return 0;
}
