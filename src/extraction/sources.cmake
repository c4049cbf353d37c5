# Extraction: all markers like a sample, curves traced across their width; pixels only.
