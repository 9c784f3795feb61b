// The printed line count and page number of a chart, with the page rule of the paged charts:
// page 1 keeps two lines free for the researcher line at its foot, later pages fill up to
// the page length.
#pragma once

namespace kscrib {

class PageCounter {
 public:
  explicit PageCounter(int linesPerPage = 60) : linesPerPage_(linesPerPage) {}

  void Start(int linesPerPage) {
    linesPerPage_ = linesPerPage;
    lines_ = 0;
    page_ = 1;
  }
  void Add(int lines) { lines_ += lines; }
  void SetLines(int lines) { lines_ = lines; }
  // True when the next entry goes on a new page.
  bool PageFull() const {
    return page_ == 1 ? lines_ + 2 > linesPerPage_ : lines_ >= linesPerPage_;
  }
  // A new page begins: its heading has taken headingLines.
  void NewPage(int headingLines) {
    ++page_;
    lines_ = headingLines;
  }
  int lines() const { return lines_; }
  int page() const { return page_; }
  int linesPerPage() const { return linesPerPage_; }

 private:
  int linesPerPage_;
  int lines_ = 0;
  int page_ = 1;
};

}  // namespace kscrib
