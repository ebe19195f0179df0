// Documents of the table-of-contents and link tests, built in memory.
#pragma once
#include <string>
#include <vector>

// One outline entry: its title as a PDF string ("(Intro)", "<FEFF...>"),
// the rest of its dictionary ("/Dest [{3} /Fit]", "/A << ... >>"; "{n}"
// stands for a reference to page n) and its children.
struct OutlineEntry {
    std::string title;
    std::string target;
    bool open = false;
    std::vector<OutlineEntry> kids;
};

// `pageCount` letter-sized pages, each with a bar to look at (or the given
// content), and the outline.
std::string OutlinedPdf(int pageCount, const std::vector<OutlineEntry>& outline, const std::string& content = "");
// Page content that takes a while to render: thousands of small squares.
std::string ManySquaresContent();
// `pageCount` pages; page 1 carries one link annotation per target (same
// "{n}" convention), target i in LinkRect(i).
std::string LinkedPdf(int pageCount, const std::vector<std::string>& targets);
// The page-space rectangle of link i on page 1 (x, y, dx, dy).
void LinkRect(int i, double* x, double* y, double* dx, double* dy);
