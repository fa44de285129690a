#pragma once
// The two-way mirror of folders A and B: a file on one side only is copied to the other, of
// a file on both sides the newer copy replaces the older. Nothing is ever deleted. Both trees
// are listed before anything is copied; paths are compared without case.
#include <QString>
#include <functional>

namespace duv {

class TwoWaySync
{
public:
    using LogFn = std::function<void(const QString& line)>;
    using IdleFn = std::function<void()>;

    // log receives every line of the run; idle is called between folders, between files and
    // between the slices of a large copy.
    explicit TwoWaySync(LogFn log, IdleFn idle = {});

    // Of two existing folders, which lies inside the other, by their paths with every link
    // resolved. Mirroring such a pair would copy the inner tree into itself, one level deeper
    // with each run. The same folder twice is neither: its mirror copies nothing.
    enum class Nesting { None, TargetInSource, SourceInTarget };
    static Nesting nesting(const QString& a, const QString& b);

    // Both folders must exist, and neither may lie inside the other.
    void run(const QString& a, const QString& b);

    int copied() const { return m_copied; }
    int failed() const { return m_failed; }

private:
    struct Side;
    void copy(const Side& from, const QString& fromPath, const Side& to, const QString& toPath);

    LogFn m_log;
    IdleFn m_idle;
    int m_copied = 0;
    int m_failed = 0;
};

} // namespace duv
