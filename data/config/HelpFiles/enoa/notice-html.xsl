<?xml version="1.0" encoding="UTF-8"?>
<!--
  The notice of assessment as a page for the browser: the notice's own items
  in order, one row each; groups of items become headed tables. What the
  program left out of a long notice (lines past the page's) is counted in a
  "LeftOut" element of its own namespace.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:q="urn:quellbridgelite:left-out" exclude-result-prefixes="q">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>
  <xsl:strip-space elements="*"/>

  <xsl:template match="/">
    <html><head><meta charset="UTF-8"/><title>Notice of Assessment</title>
    <style>body{font-family:sans-serif;font-size:13px;margin:16px}table{border-collapse:collapse;margin-bottom:12px}td{padding:2px 8px;border-bottom:1px solid #ddd}td.value{text-align:right}</style></head>
    <body><h1>Notice of Assessment</h1>
    <xsl:apply-templates select="//T1Notice[1]"/>
    <xsl:for-each select="/*/q:LeftOut"><p class="leftout"><xsl:value-of select="@count"/><xsl:choose><xsl:when test="@count = 1"> more line of the notice is not shown.</xsl:when><xsl:otherwise> more lines of the notice are not shown.</xsl:otherwise></xsl:choose></p></xsl:for-each>
    </body></html>
  </xsl:template>

  <xsl:template match="T1Notice">
    <table><xsl:apply-templates select="*[not(*)]" mode="row"/></table>
    <xsl:for-each select="*[*]">
      <h2><xsl:value-of select="local-name()"/></h2>
      <table><xsl:apply-templates select=".//*[not(*)]" mode="row"/></table>
    </xsl:for-each>
  </xsl:template>

  <xsl:template match="*" mode="row">
    <tr><td class="name"><xsl:value-of select="local-name()"/></td><td class="value"><xsl:value-of select="."/></td></tr>
  </xsl:template>
</xsl:stylesheet>
