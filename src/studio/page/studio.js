// The studio page.
