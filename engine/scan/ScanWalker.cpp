#include "engine/scan/ScanWalker.h"

#include "engine/ExcludeRules.h"
#include "engine/MaskList.h"
#include "engine/compare/CompareEngine.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Below the root no link is followed: a folder replaced by a link since its parent was listed
// fails with ELOOP instead of taking the scan elsewhere.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Removed, or replaced by a file or a link, since the parent was listed: not a read failure.
bool IsGone(int error) {
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

bool IsOutOfDescriptors(int error) {
    return error == EMFILE || error == ENFILE;
}

} // namespace

ScanSide::~ScanSide() {
    if (rootFd >= 0)
        close(rootFd);
}

std::string FolderPathForNote(const std::string& root, const std::string& relative) {
    std::string path = root + relative;
    if (path.size() > 1 && path.back() == '/')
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
        if (node->fd >= 0 && node->owned)
            close(node->fd);
        node->fd = -1;
    }
}

bool CScanWalker::Stopped() const noexcept {
    return (side.abandon != nullptr && side.abandon->load(std::memory_order_relaxed)) ||
           side.engine->state.load(std::memory_order_acquire) == StopRequested;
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
    if (Excluded(current->relative, cursor.GetFileName(), cursor.IsDirectory()))
        return; // neither recorded nor noted
    const int error = cursor.StatError();
    if (error == ENOENT)
        return; // removed since the folder was listed
    if (error == EACCES) {
        LeaveFolderUnsearchable();
        return;
    }
    if (error != 0) {
        side.engine->NoteUnread(side.root + current->relative + cursor.GetFileName(), error);
        return;
    }
    const bool isFolder = cursor.IsDirectory();
    const CEntryTable::Kind kind = cursor.IsRegular()        ? CEntryTable::KindRegular
                                   : cursor.IsDanglingLink() ? CEntryTable::KindDanglingLink
                                                             : CEntryTable::KindSpecial;
    target.table->Append(current->relative, cursor.GetFileName(), isFolder ? 0 : cursor.GetLength(),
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
    if (node->parent)
        ReleaseChildOf(*node->parent);
    return std::move(node->relative);
}

void CScanWalker::FlushCount() noexcept {
    if (uncounted == 0)
        return;
    target.count->fetch_add(uncounted, std::memory_order_relaxed);
    uncounted = 0;
}

// Opens and lists a folder taken from `pending`; false when it cannot be opened.
bool CScanWalker::Enter(const NodePtr& node) {
    const int error = OpenNode(node);
    if (error != 0)
        ReportOpenFailure(*node, error);
    if (node->parent)
        ReleaseChildOf(*node->parent);
    if (error != 0)
        return false;
    current = node;
    const int listError = cursor.List(node->fd, *side.mask, side.withSubfolders);
    if (listError != 0)
        NoteFolder(node->relative,
                   listError); // what was listed before the failure is still recorded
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
            if (Excluded(node->relative, sub, true))
                continue; // an excluded folder is never entered
            auto child = std::make_shared<Node>();
            child->parent = node;
            child->relative.reserve(node->relative.size() + sub.size() + 1);
            child->relative.append(node->relative).append(sub).push_back('/');
            child->relativeLength = child->relative.size();
            child->name = sub;
            pending.push_back(std::move(child));
            ++node->pendingChildren;
        }
    }
    cursor.Clear();
    // Its children carry their own paths; it keeps only its name, for opening it again (the
    // start folder, opened from the root by its path, keeps that).
    if (node->parent)
        std::string().swap(node->relative);
    if (node->pendingChildren == 0)
        CloseNode(*node);
}

// The root is the side's own descriptor; a walker's start folder below it is reached name by
// name from the root; every other folder from its parent.
int CScanWalker::OpenNode(const NodePtr& node) {
    if (!node->parent) {
        if (!node->relative.empty())
            return OpenFromRoot(node);
        node->fd = side.rootFd;
        node->owned = false;
        return node->fd >= 0 ? 0 : EBADF;
    }
    if (const int error = EnsureOpen(node->parent); error != 0)
        return error;
    return OpenChild(node);
}

// Opens a folder whose descriptor was closed for the limit again: from the nearest open
// ancestor, name by name. Ancestors with nothing pending are closed again on the way down.
int CScanWalker::EnsureOpen(const NodePtr& node) {
    if (node->fd >= 0)
        return 0;
    std::vector<NodePtr> chain;
    for (NodePtr n = node; n && n->fd < 0; n = n->parent)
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
    int dir = side.rootFd;
    for (std::size_t at = 0; at < relative.size();) {
        const std::size_t slash = relative.find('/', at);
        name.assign(relative, at, slash - at);
        const int fd = OpenComponent(dir, nullptr);
        const int error = errno;
        if (dir != side.rootFd)
            close(dir);
        if (fd < 0)
            return error != 0 ? error : EIO;
        dir = fd;
        at = slash + 1;
    }
    node->fd = dir;
    node->owned = dir != side.rootFd;
    if (node->owned)
        Track(node);
    return 0;
}

int CScanWalker::OpenChild(const NodePtr& node) {
    const Node& parent = *node->parent;
    name.assign(node->name);
    const int fd = OpenComponent(parent.fd, &parent);
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    node->fd = fd;
    node->owned = true;
    Track(node);
    return 0;
}

// openat of `name`; out of descriptors, the walker gives up the ones it can open again and
// tries once more.
int CScanWalker::OpenComponent(int dirFd, const Node* keep) {
    int fd = openat(dirFd, name.c_str(), kFolderFlags);
    if (fd < 0 && IsOutOfDescriptors(errno) && CloseSpare(keep))
        fd = openat(dirFd, name.c_str(), kFolderFlags);
    return fd;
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
    if (node.fd >= 0 && node.owned)
        close(node.fd);
    node.fd = -1;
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

// An EACCES on a subfolder means either that it cannot be read or that its parent cannot be
// searched (mode 644): a stat of the name in the parent tells which one to note.
void CScanWalker::ReportOpenFailure(const Node& node, int error) {
    const Node* parent = node.parent.get();
    // A parent keeps no path of its own: it is the start of the child's.
    const std::string parentRelative =
        parent != nullptr ? node.relative.substr(0, parent->relativeLength) : std::string();
    if (parent != nullptr && parent->fd < 0) {
        if (!IsGone(error))
            NoteFolder(parentRelative, error); // the parent could not be opened again
        return;
    }
    if (IsGone(error))
        return;
    if (error == EACCES && parent != nullptr) {
        name.assign(node.name);
        struct stat st {};
        if (StatAt(parent->fd, name.c_str(), AT_SYMLINK_NOFOLLOW, st) != 0 && errno == EACCES) {
            NoteFolder(parentRelative, EACCES);
            return;
        }
    }
    NoteFolder(node.relative, error);
}

void CScanWalker::NoteFolder(const std::string& relative, int error) {
    side.engine->NoteUnread(FolderPathForNote(side.root, relative), error);
}

// The folder's names could be listed but its entries cannot be reached: it is noted once, and
// nothing more of it is recorded or entered.
void CScanWalker::LeaveFolderUnsearchable() {
    NoteFolder(current->relative, EACCES);
    cursor.Clear();
}
