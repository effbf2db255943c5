// korvel-cli tree: the directory report of an image, exactly as the text window shows it, and
// the damage of the directory tree it walked as warnings.
#include "cli/cli_session.h"
#include "cli/output/cli_output.h"
#include "cli/output/tree_listing.h"
#include "disk/dos2/directory_walk.h"
#include "disk/dos2/disk_check.h"
#include "viewers/directory_report.h"

namespace korvel::cli::inline commands {

namespace {

struct TreeOptions {
    std::string image;
    uint8_t sort = 0;  // SRT: 0 directory order, 1 name, 2 extension
};

// What the report shows as empty directories: subdirectories that lead back to a directory
// shown already (a loop) or whose sectors lie outside the disk, said on stderr as check says it.
void noteDirectoryProblems(CliSession& session) {
    const disk::DirectoryTree& tree = session.tree();
    std::vector<disk::Finding> found;
    for (std::size_t d = 0; d < tree.dirs.size(); ++d) {
        const disk::DirectoryNode& node = tree.dirs[d];
        const std::string path = tree.directoryPath(static_cast<int32_t>(d));
        if (node.end == disk::DirectoryEnd::OutsideDisk)
            found.push_back({disk::FindingKind::DirectoryOutside, path, "", {node.endSector}});
    }
    for (std::size_t i = 0; i < tree.entries.size(); ++i) {
        if (tree.opensSharedDirectory(static_cast<int32_t>(i)))
            found.push_back(disk::sharedDirectoryFinding(tree, static_cast<int32_t>(i)));
    }
    for (const disk::Finding& f : found)
        session.dialogs.message(disk::findingText(f), platform::Icon::Warning,
                                platform::Buttons::Ok);
}

int runTree(CliSession& session, const TreeOptions& o) {
    if (!session.openImage(o.image, true)) return EXIT_ERROR;
    disk::AtariDisk& d = session.disk();
    if (session.treeDisk()) {
        if (!session.filesReadable() || !writeStdout(session, treeReport(session, o.sort)))
            return EXIT_ERROR;
        noteDirectoryProblems(session);
        return EXIT_OK;
    }
    d.SRT = o.sort;
    d.rootLevel();
    session.handover.TYP = 5;
    viewers::GenContext ctx(d, session.handover);
    TextCollector lines;
    viewers::VERZEICHNIS(ctx, lines);
    if (!writeStdout(session, lines.text)) return EXIT_ERROR;
    noteDirectoryProblems(session);
    return EXIT_OK;
}

}  // namespace

void registerTreeCommand(CLI::App& app, CliSession& session) {
    auto tree = std::make_shared<TreeOptions>();
    CLI::App* cmd = session.addCommand(app, "tree", "Print the directory report of an image",
                                       [&session, tree] { return runTree(session, *tree); });
    if (!cmd) return;
    cmd->add_option("IMAGE", tree->image, "ATR or XFD disk image")->required();
    addSortOption(*cmd, tree->sort, "Order at every level: unsorted, name or ext");
}

}  // namespace korvel::cli::inline commands
