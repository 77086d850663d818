#include "engine/scan/ScanWalker.h"

#include "engine/ExcludeRules.h"
#include "engine/MaskList.h"
#include "engine/PathSeparator.h"
#include "engine/UnreadList.h"
#include "engine/platform/SystemError.h"

#include <algorithm>

ScanSide::~ScanSide() {
    CloseFolder(rootFolder);
}

std::string FolderPathForNote(const std::string& root, const std::string& relative) {
    std::string path = root + relative;
    if (path.size() > 1 && path.back() == kPathSeparator)
        path.pop_back();
    return path;
}

CScanWalker::Node::~Node() {
    std::shared_ptr<Node> up = std::move(parent);
    while (up && up.use_count() == 1) {
        std::shared_ptr<Node> next = std::move(up->parent);
        up.reset(); // its parent is already taken: no recursion
        up = std::move(next);
    }
}

CScanWalker::CScanWalker(const ScanSide& side_, std::string start, ScanTarget target_,
                         std::size_t descriptors_, std::size_t countEvery_)
    : side(side_), target(target_), descriptors(std::max<std::size_t>(descriptors_, 2)),
      countEvery(std::max<std::size_t>(countEvery_, 1)) {
    auto node = std::make_shared<Node>();
    node->relative = std::move(start);
    node->relativeLength = node->relative.size();
    pending.push_back(std::move(node));
}

CScanWalker::~CScanWalker() {
    for (const NodePtr& node : open) {
        if (node->owned)
            CloseFolder(node->folder);
        node->folder = FolderHandle{};
    }
}

bool CScanWalker::Stopped() const noexcept {
    return (side.abandon != nullptr && side.abandon->load(std::memory_order_relaxed)) ||
           side.stop.Now();
}

bool CScanWalker::Start() {
    if (pending.empty() || Stopped())
        return false;
    const NodePtr node = std::move(pending.back());
    pending.pop_back();
    if (!Enter(node))
        return false;
    return cursor.HasMore() || !cursor.Subfolders().empty();
}

bool CScanWalker::Advance() {
    for (;;) {
        if (Stopped())
            return false;
        if (current) {
            if (cursor.HasMore())
                return true;
            FinishCurrent();
        }
        if (pending.empty())
            return false;
        const NodePtr node = std::move(pending.back());
        pending.pop_back();
        Enter(node);
    }
}

void CScanWalker::RecordNext() {
    cursor.FindNextFile();
    if (Excluded(path, cursor.GetFileName(), cursor.IsDirectory()))
        return; // neither recorded nor noted
    const int error = cursor.StatError();
    if (error != 0 && IsNotFoundError(error))
        return; // removed since the folder was listed
    if (error != 0 && IsAccessError(error)) {
        LeaveFolderUnsearchable();
        return;
    }
    if (error != 0) {
        side.unread->Note(side.root + path + cursor.GetFileName(), error);
        return;
    }
    const bool isFolder = cursor.IsDirectory();
    const CEntryTable::Kind kind = cursor.IsRegular()        ? CEntryTable::KindRegular
                                   : cursor.IsDanglingLink() ? CEntryTable::KindDanglingLink
                                                             : CEntryTable::KindSpecial;
    target.table->Append(path, cursor.GetFileName(), isFolder ? 0 : cursor.GetLength(),
                         cursor.GetLastWriteTime(), isFolder, kind, cursor.GetIdentity());
    if (++uncounted >= countEvery)
        FlushCount();
}

bool CScanWalker::Excluded(const std::string& folder, const std::string& entry,
                           bool isFolder) const {
    return side.exclusions != nullptr && side.exclusions->Excludes(folder, entry, isFolder);
}

std::string CScanWalker::HandOver() {
    const NodePtr node = std::move(pending.front());
    pending.pop_front();
    if (!node->parent)
        return std::move(node->relative);
    ReleaseChildOf(*node->parent);
    std::string relative = path.substr(0, node->parent->relativeLength);
    relative.append(node->name).push_back(kPathSeparator);
    return relative;
}

void CScanWalker::FlushCount() noexcept {
    if (uncounted == 0)
        return;
    target.count->fetch_add(uncounted, std::memory_order_relaxed);
    uncounted = 0;
}

// Opens and lists a folder taken from `pending`; false when it cannot be opened.
bool CScanWalker::Enter(const NodePtr& node) {
    if (node->parent) {
        path.resize(node->parent->relativeLength);
        path.append(node->name).push_back(kPathSeparator);
    } else {
        path = node->relative;
    }
    const int error = OpenNode(node);
    if (error != 0)
        ReportOpenFailure(*node, error);
    if (node->parent)
        ReleaseChildOf(*node->parent);
    if (error != 0)
        return false;
    current = node;
    const int listError = cursor.List(node->folder, *side.mask, side.withSubfolders);
    if (listError != 0)
        NoteFolder(path, listError); // what was listed before the failure is still recorded
    return true;
}

// The folder's entries are done: its subfolders are queued in listing order, so that the last
// one listed is read first. It keeps its descriptor only while they are pending.
void CScanWalker::FinishCurrent() {
    const NodePtr node = std::move(current);
    current.reset();
    if (side.withSubfolders) {
        std::vector<std::string>& subfolders = cursor.Subfolders();
        for (const std::string& sub : subfolders) {
            if (Excluded(path, sub, true))
                continue; // an excluded folder is never entered
            auto child = std::make_shared<Node>();
            child->parent = node;
            child->relativeLength = node->relativeLength + sub.size() + 1;
            child->name = sub;
            pending.push_back(std::move(child));
            ++node->pendingChildren;
        }
    }
    cursor.Clear();
    if (node->pendingChildren == 0)
        CloseNode(*node);
}

// The root is the side's own descriptor; a walker's start folder below it is reached name by
// name from the root; every other folder from its parent.
int CScanWalker::OpenNode(const NodePtr& node) {
    if (!node->parent) {
        if (!node->relative.empty())
            return OpenFromRoot(node);
        node->folder = side.rootFolder;
        node->owned = false;
        return node->folder.IsOpen() ? 0 : BadHandleCode();
    }
    if (const int error = EnsureOpen(node->parent); error != 0)
        return error;
    return OpenChild(node);
}

// Opens a folder whose descriptor was closed for the limit again: from the nearest open
// ancestor, name by name. Ancestors with nothing pending are closed again on the way down.
int CScanWalker::EnsureOpen(const NodePtr& node) {
    if (node->folder.IsOpen())
        return 0;
    std::vector<NodePtr> chain;
    for (NodePtr n = node; n && !n->folder.IsOpen(); n = n->parent)
        chain.push_back(n);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const NodePtr& n = *it;
        const int error = n->parent ? OpenChild(n) : OpenNode(n);
        if (error != 0)
            return error;
        Node* parent = n->parent.get();
        if (parent != nullptr && parent->pendingChildren == 0 && parent != current.get())
            CloseNode(*parent);
    }
    return 0;
}

int CScanWalker::OpenFromRoot(const NodePtr& node) {
    const std::string& relative = node->relative;
    FolderHandle dir = side.rootFolder;
    for (std::size_t at = 0; at < relative.size();) {
        const std::size_t slash = relative.find(kPathSeparator, at);
        name.assign(relative, at, slash - at);
        int error = 0;
        const FolderHandle opened = OpenComponent(dir, nullptr, error);
        if (!(dir == side.rootFolder))
            CloseFolder(dir);
        if (!opened.IsOpen())
            return error;
        dir = opened;
        at = slash + 1;
    }
    node->folder = dir;
    node->owned = !(dir == side.rootFolder);
    if (node->owned)
        Track(node);
    return 0;
}

int CScanWalker::OpenChild(const NodePtr& node) {
    const Node& parent = *node->parent;
    name.assign(node->name);
    int error = 0;
    const FolderHandle opened = OpenComponent(parent.folder, &parent, error);
    if (!opened.IsOpen())
        return error;
    node->folder = opened;
    node->owned = true;
    Track(node);
    return 0;
}

// Opens the folder `name` of `parent`; out of descriptors, the walker gives up the ones it can
// open again and tries once more.
FolderHandle CScanWalker::OpenComponent(FolderHandle parent, const Node* keep, int& error) {
    FolderHandle opened = OpenChildFolder(parent, name, error);
    if (!opened.IsOpen() && IsOutOfHandlesError(error) && CloseSpare(keep))
        opened = OpenChildFolder(parent, name, error);
    return opened;
}

// Keeps at most `descriptors` open: the shallowest go first, as the deepest are needed soonest.
void CScanWalker::Track(const NodePtr& node) {
    open.push_back(node);
    while (open.size() > descriptors) {
        Node* shallowest = nullptr;
        for (const NodePtr& n : open) {
            if (n != node && n != current &&
                (shallowest == nullptr || n->relativeLength < shallowest->relativeLength))
                shallowest = n.get();
        }
        if (shallowest == nullptr)
            return;
        CloseNode(*shallowest);
    }
}

bool CScanWalker::CloseSpare(const Node* keep) noexcept {
    bool closed = false;
    for (std::size_t i = open.size(); i-- > 0;) {
        Node* n = open[i].get();
        if (n != keep && n != current.get()) {
            CloseNode(*n);
            closed = true;
        }
    }
    return closed;
}

void CScanWalker::CloseNode(Node& node) noexcept {
    if (node.owned)
        CloseFolder(node.folder);
    node.folder = FolderHandle{};
    const auto it = std::find_if(open.begin(), open.end(),
                                 [&node](const NodePtr& n) { return n.get() == &node; });
    if (it != open.end())
        open.erase(it);
}

void CScanWalker::ReleaseChildOf(Node& parent) noexcept {
    if (parent.pendingChildren > 0)
        --parent.pendingChildren;
    if (parent.pendingChildren == 0 && &parent != current.get())
        CloseNode(parent);
}

// A refused access to a subfolder means either that it cannot be read or that its parent cannot be
// searched (mode 644): a stat of the name in the parent tells which one to note.
void CScanWalker::ReportOpenFailure(const Node& node, int error) {
    const Node* parent = node.parent.get();
    // The folder was entered last: its path, and so its parent's, is the walk's.
    const std::string parentRelative =
        parent != nullptr ? path.substr(0, parent->relativeLength) : std::string();
    if (parent != nullptr && !parent->folder.IsOpen()) {
        if (!IsGoneError(error))
            NoteFolder(parentRelative, error); // the parent could not be opened again
        return;
    }
    if (IsGoneError(error))
        return;
    if (IsAccessError(error) && parent != nullptr) {
        name.assign(node.name);
        const int lookError = EntryLookError(parent->folder, name);
        if (lookError != 0 && IsAccessError(lookError)) {
            NoteFolder(parentRelative, lookError);
            return;
        }
    }
    NoteFolder(path, error);
}

void CScanWalker::NoteFolder(const std::string& relative, int error) {
    side.unread->Note(FolderPathForNote(side.root, relative), error);
}

// The folder's names could be listed but its entries cannot be reached: it is noted once, and
// nothing more of it is recorded or entered.
void CScanWalker::LeaveFolderUnsearchable() {
    NoteFolder(path, cursor.StatError());
    cursor.Clear();
}
